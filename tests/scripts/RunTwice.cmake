# Runs the deepcast program twice on one seeded script in one scene, each time with a fresh store,
# and fails unless both runs succeed and print the same, non-empty output.
#   cmake -DDEEPCAST=<program> -DSCENE=<scene> -DSCRIPT=<script> -DWORK=<scratch folder>
#         [-DCONTENT=<content folder>] -P RunTwice.cmake
set(content_option)
if(DEFINED CONTENT)
    set(content_option --content "${CONTENT}")
endif()
foreach(run 1 2)
    set(dir "${WORK}/run${run}")
    file(REMOVE_RECURSE "${dir}")
    file(MAKE_DIRECTORY "${dir}")
    execute_process(
        COMMAND "${DEEPCAST}" --headless --seed 7 --scene "${SCENE}" --save "${dir}/progress.db"
                --log "${dir}/log.txt" --script "${SCRIPT}" ${content_option}
        RESULT_VARIABLE code OUTPUT_VARIABLE output${run} ERROR_VARIABLE errors)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "run ${run} exited with ${code}:\n${errors}")
    endif()
endforeach()
if(output1 STREQUAL "")
    message(FATAL_ERROR "the script printed nothing")
endif()
if(NOT output1 STREQUAL output2)
    message(FATAL_ERROR "the runs differ:\n--- first\n${output1}--- second\n${output2}")
endif()
