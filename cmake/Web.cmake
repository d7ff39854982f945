# The game as a web page, built with emscripten (tools/web.sh sets it up).
#
#   deepcast_web_page(<target> CONTENT_DIR <dir>)
#
# Links <target> as <target>.js (with .wasm and .data beside it) around web/page.js, then packs
# the site a browser is served in <build>/site (the custom target <target>_site): the page of
# web/index.html with web/loader.js in it, content-hashed copies of the program's files, their
# compressed copies, the icons and the service worker (web/package.mjs). The build's content
# folder is preloaded into the page's file system at <dir> as cmake/WebContent.cmake packs it, and
# the labels' default font, cut down to the characters the game writes, where the engine looks
# for it.

set(DEEPCAST_WEB_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../web")
cmake_path(NORMAL_PATH DEEPCAST_WEB_SOURCE_DIR)

# The game's content loading reports bad files by exception. These are JavaScript-based
# exceptions: the browser's frame loop starts by unwinding out of the program's main (see
# engine/backend/Loop.cpp), which WebAssembly's own exceptions would take for an exception,
# running the destructors of what the frames still use (the log's sink among them).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# SDL2_image's package config asks for PNG even though it decodes PNG itself.
add_library(PNG::PNG INTERFACE IMPORTED)
# The libraries are built static for the page; their package configs name only the static
# targets, which the game links by their usual names. Found packages' targets are global, so
# these names reach them from wherever the packages are found.
set(CMAKE_FIND_PACKAGE_TARGETS_GLOBAL ON)
foreach(library SDL2_image SDL2_ttf SDL2_mixer)
    add_library(${library}::${library} INTERFACE IMPORTED GLOBAL)
    target_link_libraries(${library}::${library} INTERFACE ${library}::${library}-static)
endforeach()

function(deepcast_web_page target)
    cmake_parse_arguments(PARSE_ARGV 1 PAGE "" "CONTENT_DIR" "")
    target_compile_definitions(${target} PRIVATE DEEPCAST_CONTENT_DIR="${PAGE_CONTENT_DIR}")
    set_target_properties(${target} PROPERTIES SUFFIX .js)

    # Printable ASCII, Latin-1 and the common punctuation (dashes, quotes, ellipsis).
    set(characters "U+0020-007E,U+00A0-00FF,U+2010-2027,U+2030-203A,U+20AC")
    find_program(DEEPCAST_PYFTSUBSET pyftsubset REQUIRED)
    set(font_dir "${CMAKE_BINARY_DIR}/web-fonts")
    set(fonts "")
    foreach(face DejaVuSans DejaVuSans-Bold)
        set(font "${font_dir}/${face}.ttf")
        add_custom_command(
            OUTPUT "${font}"
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${font_dir}"
            COMMAND "${DEEPCAST_PYFTSUBSET}" /usr/share/fonts/truetype/dejavu/${face}.ttf
                    --unicodes=${characters} --layout-features=kern,liga --no-hinting
                    --drop-tables+=FFTM --output-file=${font}
            DEPENDS /usr/share/fonts/truetype/dejavu/${face}.ttf
            COMMENT "Cutting the font ${face} down to the game's characters"
            VERBATIM)
        list(APPEND fonts "${font}")
    endforeach()
    add_custom_target(${target}_web_fonts DEPENDS ${fonts})
    add_dependencies(${target} ${target}_web_fonts)

    # The content as the page ships it, kept in step on every build; the stamp moves when it
    # changed, and the program is linked again around it.
    find_program(DEEPCAST_PNGQUANT pngquant REQUIRED)
    set(web_content "${CMAKE_BINARY_DIR}/web-content")
    set(web_content_stamp "${CMAKE_BINARY_DIR}/web-content.stamp")
    add_custom_target(${target}_web_content
        COMMAND "${CMAKE_COMMAND}" -DSOURCE=${CMAKE_BINARY_DIR}/content -DDESTINATION=${web_content}
                -DPNGQUANT=${DEEPCAST_PNGQUANT} -DSTAMP=${web_content_stamp}
                -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/WebContent.cmake"
        BYPRODUCTS "${web_content_stamp}"
        COMMENT "Packing the content for the page"
        VERBATIM)
    add_dependencies(${target}_web_content deepcast_content)
    add_dependencies(${target} ${target}_web_content)

    # CMake and Ninja would mangle the dollar signs of these JavaScript names on the command line.
    set(response "${CMAKE_BINARY_DIR}/web-link.rsp")
    file(WRITE "${response}" "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")

    target_link_options(${target} PRIVATE
        "SHELL:--pre-js ${DEEPCAST_WEB_SOURCE_DIR}/page.js"
        "SHELL:--js-library ${DEEPCAST_WEB_SOURCE_DIR}/library.js"
        "SHELL:--preload-file ${web_content}@${PAGE_CONTENT_DIR}"
        "SHELL:--preload-file ${font_dir}@/usr/share/fonts/truetype/dejavu"
        -lidbfs.js -sFORCE_FILESYSTEM=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
        -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency
        "@${response}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${web_content_stamp}"
                 "${DEEPCAST_WEB_SOURCE_DIR}/page.js" "${DEEPCAST_WEB_SOURCE_DIR}/library.js")

    # The app's icons, drawn from the start-throw button on the deep water of the loading screen.
    find_program(DEEPCAST_RSVG_CONVERT rsvg-convert REQUIRED)
    set(icon_art "${PROJECT_SOURCE_DIR}/content/art/button_round_front.svg")
    set(icon_dir "${CMAKE_BINARY_DIR}/web-icons")
    set(icons "")
    foreach(size 32 180 192 512)
        set(icon "${icon_dir}/icon-${size}.png")
        add_custom_command(
            OUTPUT "${icon}"
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${icon_dir}"
            COMMAND "${DEEPCAST_RSVG_CONVERT}" --format=png --width=${size} --height=${size}
                    "--background-color=#0a1a3f" --output=${icon} ${icon_art}
            DEPENDS "${icon_art}"
            COMMENT "Drawing the ${size} px icon"
            VERBATIM)
        list(APPEND icons "${icon}")
    endforeach()

    find_program(DEEPCAST_NODE node REQUIRED)
    set(site "${CMAKE_BINARY_DIR}/site")
    set(page_sources index.html loader.js sw.js package.mjs)
    list(TRANSFORM page_sources PREPEND "${DEEPCAST_WEB_SOURCE_DIR}/")
    add_custom_command(
        OUTPUT "${site}/index.html"
        COMMAND "${DEEPCAST_NODE}" "${DEEPCAST_WEB_SOURCE_DIR}/package.mjs"
                "$<TARGET_FILE_DIR:${target}>" "${icon_dir}" "${site}"
        DEPENDS ${target} ${icons} ${page_sources}
        COMMENT "Packing the site"
        VERBATIM)
    add_custom_target(${target}_site ALL DEPENDS "${site}/index.html")
endfunction()
