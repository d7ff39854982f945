# Plays the gallery script in a real window under a virtual X display and fails unless every
# check-text in it ran and found no label a player could not read.
#   cmake -DDEEPCAST=<program> -DSCRIPT=<gallery> -DWORK=<scratch folder> -P GalleryText.cmake
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
    message("xvfb-run is not installed")
    return()
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
    COMMAND "${XVFB_RUN}" -a -s "-screen 0 1080x1920x24"
            "${DEEPCAST}" --software --seed 7 --dt 0.016666667 --save "${WORK}/progress.db"
            --log "${WORK}/log.txt" --script "${SCRIPT}"
    RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the gallery exited with ${code}:\n${errors}\n${output}")
endif()
file(STRINGS "${SCRIPT}" checks REGEX "^[ \t]*check-text")
list(LENGTH checks expected)
string(REGEX MATCHALL "check-text: [0-9]+ problems?" results "${output}")
list(LENGTH results ran)
if(NOT ran EQUAL expected)
    message(FATAL_ERROR "${ran} of the gallery's ${expected} check-text lines ran:\n${output}")
endif()
foreach(result ${results})
    if(NOT result STREQUAL "check-text: 0 problems")
        message(FATAL_ERROR "labels a player cannot read:\n${output}")
    endif()
endforeach()
