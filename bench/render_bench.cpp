// Rendering and drawing costs of the emulated screen. A frame should take under 0.3 ms on one
// core; a plain copy of a frame's bytes is the floor to compare with.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "hosts/scripted/scripted_host.h"
#include "hosts/sdl/frame_scaler.h"
#include "platform/platform.h"

namespace bq {
namespace {

struct BenchPc {
  std::ostringstream out;
  ScriptedHost host{Script{}, out};
  Platform pc{host};
};

using Frame = std::vector<Rgba>;
std::span<Rgba, kScreenWidth * kScreenHeight> view(Frame& f) {
  return std::span<Rgba, kScreenWidth * kScreenHeight>(f.data(), f.size());
}

void textFrame(benchmark::State& state) {
  BenchPc b;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c)
      b.pc.display.setCell(
          r, c, Cell{static_cast<std::uint8_t>(r * c), static_cast<std::uint8_t>(r + c)});
  }
  Frame f(kScreenWidth * kScreenHeight);
  for (auto _ : state) {
    b.pc.display.render(view(f), true);
    benchmark::DoNotOptimize(f.data());
  }
}
BENCHMARK(textFrame);

void graphicsFrame(benchmark::State& state) {
  BenchPc b;
  b.pc.graphics.setScreenMode(ScreenMode::graphics);
  for (int i = 0; i < 16; ++i) b.pc.graphics.fillBox(i * 40, 0, i * 40 + 39, 349, i);
  Frame f(kScreenWidth * kScreenHeight);
  for (auto _ : state) {
    b.pc.display.render(view(f), true);
    benchmark::DoNotOptimize(f.data());
  }
}
BENCHMARK(graphicsFrame);

void frameCopyFloor(benchmark::State& state) {
  Frame src(kScreenWidth * kScreenHeight, 0x11223344), dst(src.size());
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size() * sizeof(Rgba));
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(frameCopyFloor);

// The sizes the window is measured at: 640x480, 1280x960, 1920x1440, and full screen on 16:9 and
// 16:10 monitors, whose 4:3 pictures are 1920x1440 (a whole multiple of the screen's width),
// 2133x1600 and 1440x1080 (not) between black bars.
void windowSizes(benchmark::internal::Benchmark* b) {
  b->Args({640, 480})->Args({1280, 960})->Args({1920, 1440})->Args({2560, 1440});
  b->Args({2560, 1600})->Args({1920, 1080});
}

// A changed full frame as the window draws it: the screen rendered in the window's layout, the
// bars cleared and the picture scaled into a buffer the window's size.
void windowFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  BenchPc b;
  b.pc.graphics.setScreenMode(ScreenMode::graphics);
  for (int i = 0; i < 16; ++i) b.pc.graphics.fillBox(i * 40, 0, i * 40 + 39, 349, i);
  // A diagonal, so that no row is like another and the scaler does all of its work.
  b.pc.graphics.drawLine(0, 0, 639, 349, 15);
  Frame screen(kScreenWidth * kScreenHeight);
  std::vector<std::uint32_t> window(static_cast<std::size_t>(width) * height);
  const int areaH = std::min(height, width * 3 / 4);
  const int areaW = areaH * 4 / 3;
  const int left = (width - areaW) / 2;
  const int top = (height - areaH) / 2;
  FrameScaler scaler(areaW, areaH);
  for (auto _ : state) {
    b.pc.display.render(view(screen), true, PixelLayout{});
    // The bars, as the window clears them on a full redraw.
    std::fill(window.begin(), window.begin() + top * width, 0);
    std::fill(window.end() - (height - top - areaH) * width, window.end(), 0);
    for (int y = top; y < top + areaH; ++y) {
      std::fill_n(window.begin() + y * width, left, 0);
      std::fill_n(window.begin() + y * width + left + areaW, width - left - areaW, 0);
    }
    scaler.scale(ScreenPixels(screen.data(), screen.size()),
                 reinterpret_cast<std::uint8_t*>(window.data() + top * width + left), width * 4, 0,
                 areaH);
    benchmark::DoNotOptimize(window.data());
  }
}
BENCHMARK(windowFrame)->Apply(windowSizes);

// The floor beside it: a plain copy of a frame of the window's size.
void windowFrameCopy(benchmark::State& state) {
  const auto pixels = static_cast<std::size_t>(state.range(0) * state.range(1));
  std::vector<std::uint32_t> src(pixels, 0x11223344), dst(pixels);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), pixels * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(windowFrameCopy)->Apply(windowSizes);

// The journey board's squares are boxes that together cover the screen.
void fullScreenBox(benchmark::State& state) {
  BenchPc b;
  b.pc.graphics.setScreenMode(ScreenMode::graphics);
  int attr = 1;
  for (auto _ : state) {
    b.pc.graphics.fillBox(0, 0, 639, 349, attr);
    attr = attr % 15 + 1;
  }
}
BENCHMARK(fullScreenBox);

void fullScreenFloodFill(benchmark::State& state) {
  BenchPc b;
  b.pc.graphics.setScreenMode(ScreenMode::graphics);
  int attr = 1;
  for (auto _ : state) {
    b.pc.graphics.floodFill(320, 175, attr);
    attr = attr % 15 + 1;
  }
}
BENCHMARK(fullScreenFloodFill);

void loadTitle(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "bq-bench-title";
  std::filesystem::create_directories(dir);
  const auto file = dir / "plane";
  {
    std::ofstream f(file, std::ios::binary);
    const char header[] = {'\xFD', 0, '\xA0', 0, 0, 0x60, 0x6D};
    f.write(header, sizeof header);
    std::vector<char> data(kPlaneSize, '\x5A');
    f.write(data.data(), static_cast<std::streamsize>(data.size()));
  }
  BenchPc b;
  b.pc.graphics.setScreenMode(ScreenMode::graphics);
  for (auto _ : state) {
    for (int mask : {1, 2, 4, 8}) {
      b.pc.graphics.setPlaneMask(mask);
      b.pc.graphics.loadPlanePicture(file.string());
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(loadTitle);

}  // namespace
}  // namespace bq
