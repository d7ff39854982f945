# The content folder as the web page ships it, kept in step with the build's content folder:
#
#   cmake -DSOURCE=<content> -DDESTINATION=<dir> -DPNGQUANT=<pngquant> -DSTAMP=<file> -P WebContent.cmake
#
# Every file is taken by rule, so content added by anyone reaches the page without a list to
# keep. The automation scripts stay out: a player's page never runs them. Each PNG is turned into
# a palette PNG where that looks the same (pngquant refuses below its quality floor, and then the
# original is kept). Only files newer than their copy are redone; copies whose source is gone are
# removed. STAMP is touched whenever anything changed, so the page is packed again.

cmake_minimum_required(VERSION 3.25)

file(GLOB_RECURSE sources RELATIVE "${SOURCE}" "${SOURCE}/*")
list(FILTER sources EXCLUDE REGEX "^scripts/")

set(changed FALSE)
foreach(name IN LISTS sources)
    set(from "${SOURCE}/${name}")
    set(to "${DESTINATION}/${name}")
    if(EXISTS "${to}" AND NOT "${from}" IS_NEWER_THAN "${to}")
        continue()
    endif()
    set(changed TRUE)
    cmake_path(GET to PARENT_PATH folder)
    file(MAKE_DIRECTORY "${folder}")
    file(REMOVE "${to}")
    if(name MATCHES "\\.png$")
        execute_process(
            COMMAND "${PNGQUANT}" --quality=90-100 --speed=1 --strip --skip-if-larger
                    --output "${to}" -- "${from}")
    endif()
    if(NOT EXISTS "${to}")
        file(COPY_FILE "${from}" "${to}")
    endif()
endforeach()

file(GLOB_RECURSE copies RELATIVE "${DESTINATION}" "${DESTINATION}/*")
foreach(name IN LISTS copies)
    if(NOT name IN_LIST sources)
        file(REMOVE "${DESTINATION}/${name}")
        set(changed TRUE)
    endif()
endforeach()

if(changed OR NOT EXISTS "${STAMP}")
    file(TOUCH "${STAMP}")
endif()
