#include "hosts/sdl/sdl_presenter.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "hosts/sdl/sdl_window.h"
#include "platform/console.h"

namespace bq {

namespace {

PixelLayout layoutOf(const SDL_PixelFormat& f) {
  return {f.Rshift, f.Gshift, f.Bshift, f.Amask};
}

// The layout rows are scaled in when the window's pixels are of another kind.
constexpr PixelLayout kArgb{16, 8, 0, 0xFF000000U};

}  // namespace

bool SdlPresenter::outdated(const Display& display, bool blinkOn) const {
  if (redraw_ || repaint_ || display.generation() != shownGeneration_) return true;
  return blinkOn != shownBlink_ && display.blinkingRows().any();
}

SDL_Surface* SdlPresenter::surface() {
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s || s->w <= 0 || s->h <= 0) return nullptr;
  if (s == surface_ && s->pixels == surfacePixels_ && s->w == surfaceWidth_ &&
      s->h == surfaceHeight_ && scaler_) {
    return s;
  }
  surface_ = s;
  surfacePixels_ = s->pixels;
  surfaceWidth_ = s->w;
  surfaceHeight_ = s->h;
  const SDL_PixelFormat& f = *s->format;
  directLayout_ = f.BytesPerPixel == 4 && f.Rloss == 0 && f.Gloss == 0 && f.Bloss == 0;
  area_ = fitFourByThree(s->w, s->h);
  layout_ = directLayout_ ? layoutOf(f) : kArgb;
  scaler_.emplace(area_.w, area_.h);
  band_.assign(directLayout_ ? 0 : static_cast<std::size_t>(area_.w), 0);
  redraw_ = true;
  return s;
}

void SdlPresenter::renderScreen(const Display& display, bool blinkOn,
                                std::bitset<kScreenHeight>& rows) {
  if (redraw_) {
    display.render(std::span<Rgba, kScreenWidth * kScreenHeight>(screen_.data(), screen_.size()),
                   blinkOn, layout_);
    return;
  }
  // A row changed in the screen's memory often shows what it showed (a screen drawn again,
  // a black row in another mode): such a row is neither scaled nor sent.
  for (int y = 0; y < kScreenHeight;) {
    if (!rows[y]) {
      ++y;
      continue;
    }
    int end = y;
    while (end < kScreenHeight && end - y < kRenderedRows && rows[end]) ++end;
    display.renderBand(
        std::span<Rgba>(rendered_.data(), static_cast<std::size_t>(end - y) * kScreenWidth),
        blinkOn, y, layout_);
    for (int row = y; row < end; ++row) {
      const Rgba* fresh = rendered_.data() + static_cast<std::size_t>(row - y) * kScreenWidth;
      Rgba* shown = screen_.data() + static_cast<std::size_t>(row) * kScreenWidth;
      if (std::memcmp(fresh, shown, kScreenWidth * sizeof *shown) == 0) {
        rows[row] = false;
      } else {
        std::memcpy(shown, fresh, kScreenWidth * sizeof *shown);
      }
    }
    y = end;
  }
}

// Scales the picture's rows [firstY, endY) into the window surface.
void SdlPresenter::drawBand(SDL_Surface* s, int firstY, int endY) {
  const ScreenPixels source(screen_.data(), screen_.size());
  auto* origin = static_cast<std::uint8_t*>(s->pixels) +
                 static_cast<std::ptrdiff_t>(area_.y) * s->pitch +
                 static_cast<std::ptrdiff_t>(area_.x) * s->format->BytesPerPixel;
  if (directLayout_) {
    scaler_->scale(source, origin, s->pitch, firstY, endY);
    return;
  }
  scaler_->sourceChanged();
  for (int y = firstY; y < endY; ++y) {
    scaler_->scaleRow(source, band_.data(), y);
    SDL_ConvertPixels(area_.w, 1, SDL_PIXELFORMAT_ARGB8888, band_.data(), area_.w * 4,
                      s->format->format, origin + static_cast<std::ptrdiff_t>(y) * s->pitch,
                      s->pitch);
  }
}

void SdlPresenter::clearBorders(SDL_Surface* s) {
  const Uint32 black = SDL_MapRGB(s->format, 0, 0, 0);
  const SDL_Rect bars[] = {{0, 0, s->w, area_.y},
                           {0, area_.y + area_.h, s->w, s->h - area_.y - area_.h},
                           {0, area_.y, area_.x, area_.h},
                           {area_.x + area_.w, area_.y, s->w - area_.x - area_.w, area_.h}};
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(s, &bar, black);
  }
}

void SdlPresenter::present(const Display& display, bool blinkOn) {
  SDL_Surface* s = surface();
  if (!s) {
    // A window that can never be drawn would leave the player before a blank window.
    if (!surface_) throw FatalError(std::string("cannot draw into the window: ") + SDL_GetError());
    return;
  }
  std::bitset<kScreenHeight> rows;
  if (redraw_) {
    rows.set();
  } else {
    rows = display.rowsChangedSince(shownGeneration_);
    if (blinkOn != shownBlink_) rows |= display.blinkingRows();
  }
  renderScreen(display, blinkOn, rows);

  std::vector<SDL_Rect> sent;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  if (redraw_) clearBorders(s);
  for (int y = 0; y < area_.h;) {
    if (!redraw_ && !scaler_->showsAny(y, rows)) {
      ++y;
      continue;
    }
    int end = y + 1;
    while (end < area_.h && (redraw_ || scaler_->showsAny(end, rows))) ++end;
    drawBand(s, y, end);
    sent.push_back({area_.x, area_.y + y, area_.w, end - y});
    y = end;
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (redraw_ || repaint_) sent.assign(1, SDL_Rect{0, 0, s->w, s->h});
  // A changed screen that looks as it did sends no pixels, but still goes to SDL as a frame,
  // so that what watches the frames (the window benchmark) sees the key answered; it costs a
  // round trip to the display server, on the rare key that changes nothing to be seen.
  if (!sent.empty() || display.generation() != shownGeneration_)
    SDL_UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(sent.size()));
  sent_ = std::move(sent);
  shownGeneration_ = display.generation();
  shownBlink_ = blinkOn;
  redraw_ = false;
  repaint_ = false;
}

}  // namespace bq
