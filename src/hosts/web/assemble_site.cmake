# Puts the web page together: cmake -DPAGE_DIR=... -DWASM_DIR=... -DDATA_DIR=... -DICONS_DIR=...
# -DSITE_DIR=... -P assemble_site.cmake. The folder is made anew, so nothing stale stays in it;
# the service worker gets the list of files and a version that changes with any of them.
file(REMOVE_RECURSE ${SITE_DIR})
file(MAKE_DIRECTORY ${SITE_DIR}/data)

set(files)
foreach(f index.html boot.js page.js a11y.js page.css studio.js touch.js touch.css keys.html
          bible-quiz.webmanifest question-template.csv)
  file(COPY ${PAGE_DIR}/${f} DESTINATION ${SITE_DIR})
  list(APPEND files ${f})
endforeach()
foreach(f bible-quiz.js bible-quiz.wasm quizpack-studio.js quizpack-studio.wasm)
  file(COPY ${WASM_DIR}/${f} DESTINATION ${SITE_DIR})
  list(APPEND files ${f})
endforeach()
# How to write the question files, for the question studio's link: as text, which any server
# sends so that a browser shows it.
configure_file(${PAGE_DIR}/../docs/question-files.md ${SITE_DIR}/question-files.txt COPYONLY)
list(APPEND files question-files.txt)
foreach(f icon-192.png icon-512.png)
  file(COPY ${ICONS_DIR}/${f} DESTINATION ${SITE_DIR})
  list(APPEND files ${f})
endforeach()
foreach(f blue green red bright cat1.dat cat2.dat cat3.dat cat4.dat cat5.dat)
  file(COPY ${DATA_DIR}/${f} DESTINATION ${SITE_DIR}/data)
  list(APPEND files data/${f})
endforeach()

set(hashes "")
set(quoted "'./'")
foreach(f ${files})
  file(SHA256 ${SITE_DIR}/${f} h)
  string(APPEND hashes "${h} ${f}\n")
  string(APPEND quoted ", '${f}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 BQ_SITE_VERSION)
set(BQ_SITE_FILES ${quoted})
configure_file(${PAGE_DIR}/sw.js.in ${SITE_DIR}/sw.js @ONLY)
