# Rasterises the game's vector art (content/art/*.svg) to PNG at build time.
#
#   deepcast_add_art(TARGET <name> OUTPUT_DIR <dir> SCALE <factor>)
#
# Adds the custom target <name> (built by default) that writes <dir>/<stem>.png for every
# content/art/<stem>.svg, at the SVG's own width and height times <factor>. Each PNG depends only
# on its SVG, so editing one drawing re-renders just that file. Adding or removing an SVG is picked
# up on the next build through the CONFIGURE_DEPENDS glob.

# Resolved here, at include time: inside the function CMAKE_CURRENT_LIST_DIR is the caller's.
set(DEEPCAST_ART_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/../content/art")
cmake_path(NORMAL_PATH DEEPCAST_ART_SOURCE_DIR)

function(deepcast_add_art)
    cmake_parse_arguments(PARSE_ARGV 0 ART "" "TARGET;OUTPUT_DIR;SCALE" "")
    if(ART_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "deepcast_add_art: unknown arguments: ${ART_UNPARSED_ARGUMENTS}")
    endif()
    foreach(required TARGET OUTPUT_DIR SCALE)
        if(NOT DEFINED ART_${required} OR ART_${required} STREQUAL "")
            message(FATAL_ERROR "deepcast_add_art: ${required} is required")
        endif()
    endforeach()
    # A positive decimal such as 1, 0.5 or 2.25; rsvg-convert would reject anything else only at
    # build time, with a far less clear message.
    if(NOT ART_SCALE MATCHES "^([0-9]+\\.?[0-9]*|\\.[0-9]+)$" OR NOT ART_SCALE MATCHES "[1-9]")
        message(FATAL_ERROR "deepcast_add_art: SCALE must be a positive number, got '${ART_SCALE}'")
    endif()

    cmake_path(ABSOLUTE_PATH ART_OUTPUT_DIR BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")

    find_program(DEEPCAST_RSVG_CONVERT rsvg-convert)
    if(NOT DEEPCAST_RSVG_CONVERT)
        message(FATAL_ERROR
            "rsvg-convert not found: it renders content/art/*.svg to PNG. "
            "Install the Debian package librsvg2-bin (apt-get install librsvg2-bin).")
    endif()

    file(GLOB svg_files CONFIGURE_DEPENDS "${DEEPCAST_ART_SOURCE_DIR}/*.svg")
    if(NOT svg_files)
        message(FATAL_ERROR "deepcast_add_art: no SVG files in ${DEEPCAST_ART_SOURCE_DIR}")
    endif()

    set(png_files "")
    foreach(svg IN LISTS svg_files)
        cmake_path(GET svg STEM stem)
        set(png "${ART_OUTPUT_DIR}/${stem}.png")
        # --zoom scales the SVG's own width/height, so each drawing keeps its authored size.
        add_custom_command(
            OUTPUT "${png}"
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${ART_OUTPUT_DIR}"
            COMMAND "${DEEPCAST_RSVG_CONVERT}" --format=png --zoom=${ART_SCALE}
                    --output=${png} ${svg}
            DEPENDS "${svg}"
            COMMENT "Rendering art ${stem}.png"
            VERBATIM)
        list(APPEND png_files "${png}")
    endforeach()

    add_custom_target(${ART_TARGET} ALL DEPENDS ${png_files})
endfunction()
