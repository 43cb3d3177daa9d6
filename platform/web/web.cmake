# The browser build (scripts/web.sh): the game compiled with emscripten and linked with the SDL2
# family that web.sh built into QUORVANE_WEB_PREFIX, each library by the path of its archive (the
# emscripten ports would download their own). Writes index.html, quorvane.js, quorvane.wasm,
# quorvane.data with its index quorvane.json (the fonts and what the title menu shows and plays,
# loaded before the first frame), pictures/ (the title picture, which the page has the browser
# decode), quorvane-rest.data with its index quorvane-rest.json (the game's pictures and sounds,
# which the page downloads once the title menu shows) and music/ (each track a file, which the
# page fetches when it is to play) into QUORVANE_WEB_OUTPUT: static files only.
set(prefix ${QUORVANE_WEB_PREFIX})
if(NOT EXISTS ${prefix}/lib/libSDL2.a)
  message(FATAL_ERROR "No SDL2 for the browser in QUORVANE_WEB_PREFIX (${prefix}): build with scripts/web.sh")
endif()

# nlohmann's JSON is header-only: its folder alone, never the whole host include directory.
set(web_includes ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${web_includes})
file(CREATE_LINK /usr/include/nlohmann ${web_includes}/nlohmann SYMBOLIC)

# The fonts the game asks for, found here with fontconfig and shipped as fonts/<family>.<ttf|otf>.
set(font_files)
foreach(family "Bebas Neue" "Play" "DejaVu Sans")
  execute_process(COMMAND fc-match -f "%{file}\n%{family[0]}" "${family}:style=Regular"
                  OUTPUT_VARIABLE match OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REPLACE "\n" ";" match "${match}")
  list(GET match 0 file)
  list(GET match 1 found)
  if(NOT found STREQUAL family)
    message(FATAL_ERROR "The font family ${family} is not installed (fc-match found ${found})")
  endif()
  string(TOLOWER "${family}" name)
  string(REPLACE " " "-" name "${name}")
  get_filename_component(extension "${file}" LAST_EXT)
  list(APPEND font_files "${file}@/assets/fonts/${name}${extension}")
endforeach()

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
  state/*.cpp galaxy/*.cpp flow/*.cpp hub/*.cpp market/*.cpp travel/*.cpp
  combat/*.cpp upgrades/*.cpp missions/*.cpp platform/*.cpp)
list(FILTER GAME_SOURCES EXCLUDE REGEX ".*/platform/font_files\\.cpp$")  # fontconfig: desktop only

# SDL's sound needs two runtime functions that emscripten leaves out unless asked. Their names
# start with "$", which CMake escapes twice on a command line: they are passed in a response file.
file(WRITE ${CMAKE_BINARY_DIR}/runtime-functions.rsp "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")

# What the title menu, its settings popup, its credits, its question before a new game over a saved
# one and its message about a damaged save show and play: these come with the program, before the
# first frame. Every other asset comes in the
# second package, but the music, each track fetched when it is to play (music/<name> in the
# output), and the desktop's window icons, which a page has no use for.
set(title_assets
  mainmenu.png mainmenu_button.png mainmenu_button_pressed.png loadingscreen.jpg
  Beep_TargetLock03.wav Beep_TargetTracking02.wav Beep_TargetLock02.wav
  settings_background.jpg ui_settings.png ui_upgrades_button.png ui_upgrades_button_obtained.png
  popup_button_close.png ui_combat_button.png ui_combat_button_pressed.png credits_overlay.png
  popup_info.png mask1076x404.png popup_combat.png mask1076x276.png)
# The pictures the page fetches itself, beside the program, and has the browser decode off the main
# thread while the program compiles and starts (index.html names them too): pictures/<name> in the
# output, put into the file system by pre.js before main() runs.
set(page_pictures mainmenu.png)
file(GLOB all_assets RELATIVE ${QUORVANE_ASSET_DIR} ${QUORVANE_ASSET_DIR}/*.png ${QUORVANE_ASSET_DIR}/*.jpg
     ${QUORVANE_ASSET_DIR}/*.wav ${QUORVANE_ASSET_DIR}/*.ogg)
set(title_files)
set(rest_files)
set(page_picture_files)
set(music_files)
foreach(asset ${all_assets})
  if(asset IN_LIST page_pictures)
    list(APPEND page_picture_files ${QUORVANE_WEB_OUTPUT}/pictures/${asset})
    add_custom_command(OUTPUT ${QUORVANE_WEB_OUTPUT}/pictures/${asset}
      COMMAND ${CMAKE_COMMAND} -E copy ${QUORVANE_ASSET_DIR}/${asset} ${QUORVANE_WEB_OUTPUT}/pictures/${asset}
      DEPENDS ${QUORVANE_ASSET_DIR}/.stamp)
  elseif(asset IN_LIST title_assets)
    list(APPEND title_files "${QUORVANE_ASSET_DIR}/${asset}@/assets/${asset}")
  elseif(asset MATCHES "\\.ogg$")
    list(APPEND music_files ${QUORVANE_WEB_OUTPUT}/music/${asset})
    add_custom_command(OUTPUT ${QUORVANE_WEB_OUTPUT}/music/${asset}
      COMMAND ${CMAKE_COMMAND} -E copy ${QUORVANE_ASSET_DIR}/${asset} ${QUORVANE_WEB_OUTPUT}/music/${asset}
      DEPENDS ${QUORVANE_ASSET_DIR}/.stamp)
  elseif(NOT asset MATCHES "^(web_)?icon_")  # window and app icons: the app's go to icons/
    list(APPEND rest_files "${QUORVANE_ASSET_DIR}/${asset}@/assets/${asset}")
  endif()
endforeach()
foreach(asset ${title_assets} ${page_pictures})
  if(NOT asset IN_LIST all_assets)
    message(FATAL_ERROR "The title menu's ${asset} is not among the assets in ${QUORVANE_ASSET_DIR}")
  endif()
endforeach()

# The two packages: emscripten's file packager writes the data and an index of each file's place
# in it; pre.js reads both (the packager's own loader script is not used). The first, the title
# menu's, is downloaded by the page itself as it starts, beside the program: emscripten's loader
# would ask for it only once quorvane.js had come and run.
set(title_package ${QUORVANE_WEB_OUTPUT}/quorvane.data)
set(title_index ${QUORVANE_WEB_OUTPUT}/quorvane.json)
set(title_loader ${CMAKE_BINARY_DIR}/quorvane-title.js)
add_custom_command(OUTPUT ${title_package} ${title_index}
  COMMAND python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${title_package} --preload ${title_files} ${font_files}
          --js-output=${title_loader} --separate-metadata
  COMMAND ${CMAKE_COMMAND} -E copy ${title_loader}.metadata ${title_index}
  DEPENDS ${QUORVANE_ASSET_DIR}/.stamp
  COMMENT "Packing the assets the title menu needs")
add_custom_target(quorvane_title_package ALL DEPENDS ${title_package} ${title_index})

set(rest_package ${QUORVANE_WEB_OUTPUT}/quorvane-rest.data)
set(rest_index ${QUORVANE_WEB_OUTPUT}/quorvane-rest.json)
set(rest_loader ${CMAKE_BINARY_DIR}/quorvane-rest.js)
add_custom_command(OUTPUT ${rest_package} ${rest_index}
  COMMAND python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${rest_package} --preload ${rest_files}
          --js-output=${rest_loader} --separate-metadata
  COMMAND ${CMAKE_COMMAND} -E copy ${rest_loader}.metadata ${rest_index}
  DEPENDS ${QUORVANE_ASSET_DIR}/.stamp
  COMMENT "Packing the assets the page downloads after the title menu")
add_custom_target(quorvane_rest_package ALL DEPENDS ${rest_package} ${rest_index})
add_custom_target(quorvane_page_pictures ALL DEPENDS ${page_picture_files})
add_custom_target(quorvane_music ALL DEPENDS ${music_files})

set(web_compile -fexceptions)
# WebGL's extensions are not all switched on when the context is made (emscripten's default asks
# for every one the browser has, one call each, before the first frame): SDL's renderer draws
# with WebGL 1 alone.
set(web_link -fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=32MB -sENVIRONMENT=web -lidbfs.js -sFORCE_FILESYSTEM=1
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  @${CMAKE_BINARY_DIR}/runtime-functions.rsp -sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web/pre.js")

add_executable(quorvane ${GAME_SOURCES})
set_target_properties(quorvane PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${QUORVANE_WEB_OUTPUT})
target_include_directories(quorvane PRIVATE ${CMAKE_SOURCE_DIR} ${prefix}/include/SDL2 ${prefix}/include)
target_include_directories(quorvane SYSTEM PRIVATE ${web_includes})
target_compile_definitions(quorvane PRIVATE QUORVANE_BUILD_ASSET_DIR="/assets/")
target_compile_options(quorvane PRIVATE ${web_compile})
target_link_options(quorvane PRIVATE ${web_link})
target_link_libraries(quorvane PRIVATE
  ${prefix}/lib/libSDL2_ttf.a ${prefix}/lib/libfreetype.a ${prefix}/lib/libSDL2_image.a
  ${prefix}/lib/libSDL2_mixer.a ${prefix}/lib/libSDL2.a)
set_property(TARGET quorvane APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/pre.js)

configure_file(${CMAKE_SOURCE_DIR}/platform/web/index.html ${QUORVANE_WEB_OUTPUT}/index.html COPYONLY)

# The installable app: the manifest, and the generator's home-screen icons beside the page rather
# than in the game's data. The service worker (sw.js) is written by scripts/web.sh once every file
# of the build is in place, since its list is of those files.
configure_file(${CMAKE_SOURCE_DIR}/platform/web/manifest.webmanifest ${QUORVANE_WEB_OUTPUT}/manifest.webmanifest COPYONLY)
set(web_icons icon_192 icon_512 icon_maskable_192 icon_maskable_512 icon_apple_180)
set(web_icon_files)
foreach(icon IN LISTS web_icons)
  list(APPEND web_icon_files ${QUORVANE_WEB_OUTPUT}/icons/${icon}.png)
  add_custom_command(OUTPUT ${QUORVANE_WEB_OUTPUT}/icons/${icon}.png
    COMMAND ${CMAKE_COMMAND} -E copy ${QUORVANE_ASSET_DIR}/web_${icon}.png ${QUORVANE_WEB_OUTPUT}/icons/${icon}.png
    DEPENDS ${QUORVANE_ASSET_DIR}/.stamp)
endforeach()
add_custom_target(quorvane_web_icons ALL DEPENDS ${web_icon_files})
