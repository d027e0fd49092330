# Install step: the AppStream file, with its screenshots when LECTAVOX_SCREENSHOT_URL names
# the web folder the test pictures are published in, and its homepage when
# LECTAVOX_HOMEPAGE_URL names one. Set before: LECTAVOX_METAINFO (the
# configured file) and LECTAVOX_METAINFO_DIR (its folder under the prefix).
set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${LECTAVOX_METAINFO_DIR}")
get_filename_component(name "${LECTAVOX_METAINFO}" NAME)
file(READ "${LECTAVOX_METAINFO}" text)
set(shots "")
set(url "$ENV{LECTAVOX_SCREENSHOT_URL}")
if(url)
  string(REGEX REPLACE "/+$" "" url "${url}")
  string(CONCAT shots
         "  <screenshots>\n"
         "    <screenshot type=\"default\">\n"
         "      <caption>An article in the window, ready to be read</caption>\n"
         "      <image>${url}/first-start.png</image>\n"
         "    </screenshot>\n"
         "    <screenshot>\n"
         "      <caption>The window in German</caption>\n"
         "      <image>${url}/main-window-de.png</image>\n"
         "    </screenshot>\n"
         "  </screenshots>\n")
endif()
string(REPLACE "  <!-- screenshots -->\n" "${shots}" text "${text}")
set(homepage "")
if(NOT "$ENV{LECTAVOX_HOMEPAGE_URL}" STREQUAL "")
  set(homepage "  <url type=\"homepage\">$ENV{LECTAVOX_HOMEPAGE_URL}</url>\n")
endif()
string(REPLACE "  <!-- homepage -->\n" "${homepage}" text "${text}")
file(MAKE_DIRECTORY "${folder}")
file(WRITE "${folder}/${name}" "${text}")
message(STATUS "Installing: ${folder}/${name}")
