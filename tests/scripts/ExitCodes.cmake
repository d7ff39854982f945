# The deepcast program's exit codes: 2 with the usage for a bad command line, 0 for --help, 1 with
# "FILE:LINE: why" for a failing script, and the headless throw of a machine without a display.
#   cmake -DDEEPCAST=<program> -DSCRIPTS=<tests/scripts> -DWORK=<scratch folder> -P ExitCodes.cmake
function(expect_run expected_code stream pattern)
    execute_process(COMMAND "${DEEPCAST}" ${ARGN}
                    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code EQUAL expected_code)
        message(FATAL_ERROR "deepcast ${ARGN}: exit ${code}, expected ${expected_code}\n${err}")
    endif()
    if(NOT "${${stream}}" MATCHES "${pattern}")
        message(FATAL_ERROR "deepcast ${ARGN}: ${stream} lacks '${pattern}':\n${${stream}}")
    endif()
endfunction()

file(REMOVE_RECURSE "${WORK}")
expect_run(2 err "unknown option '--bogus'.*usage: deepcast" --bogus)
expect_run(2 err "--dt needs seconds per frame.*usage: deepcast" --headless --dt 0)
expect_run(2 err "--seed needs a value" --seed)
expect_run(2 err "^deepcast: there is no scene named Nowhere; the scenes are Loading, GAME, RunnerGame, BoatGame, Demo\n$"
           --headless --save "${WORK}/progress.db" --scene Nowhere)
expect_run(0 out "usage: deepcast" --help)
expect_run(1 err "missing_object.txt:2: no object named 'NoSuchButton'"
           --headless --save "${WORK}/progress.db" --script "${SCRIPTS}/missing_object.txt")
expect_run(1 err "absent.txt: the script cannot be read \\(No such file or directory\\)"
           --headless --save "${WORK}/progress.db" --script "${WORK}/absent.txt")
# A pipe or a device is refused at once, never waited on or read without end.
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND mkfifo "${WORK}/pipe.txt")
expect_run(1 err "pipe.txt: the script is not a plain file\n$"
           --headless --save "${WORK}/progress.db" --script "${WORK}/pipe.txt")
expect_run(1 err "/dev/zero: the script is not a plain file\n$"
           --headless --save "${WORK}/progress.db" --script /dev/zero)
# A log that cannot be written (a full disk) is said on standard error; the run itself goes on.
expect_run(0 err "Cannot write log file /dev/full \\(No space left on device\\)"
           --headless --save "${WORK}/progress.db" --scene Demo --script "${SCRIPTS}/demo.txt"
           --log /dev/full)
# Another content folder: one that is not there is a bad command line.
expect_run(2 err "--content ${WORK}/no-content is not a folder"
           --headless --save "${WORK}/progress.db" --content "${WORK}/no-content")

# Standard error hears the warnings and errors of a run, the whole log only with --verbose.
expect_run(0 err "^$" --headless --save "${WORK}/quiet.db" --scene Demo
           --script "${SCRIPTS}/demo.txt")
expect_run(0 err "INFO\tDemoButton pressed \\(1\\)" --headless --save "${WORK}/verbose.db"
           --scene Demo --script "${SCRIPTS}/demo.txt" --verbose)

# Without a display the program says so in one line, plays one throw headless, the same throw
# every time, and ends with what it caught in one line; the player's save is never opened.
foreach(run 1 2)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                            --unset=SDL_VIDEODRIVER "${DEEPCAST}" --save "${WORK}/fallback.db"
                    RESULT_VARIABLE code OUTPUT_VARIABLE out${run} ERROR_VARIABLE err)
    if(NOT code EQUAL 0
       OR NOT out${run} MATCHES "^deepcast: the scripted throw caught [0-9]+ hero(es)?, \\+[0-9]+ tokens\n$"
       OR NOT err MATCHES "^deepcast: no display \\([^\n]*\\); running headless with [^\n]*\n$")
        message(FATAL_ERROR "deepcast without a display: exit ${code}\n${out${run}}\n${err}")
    endif()
endforeach()
if(NOT out1 STREQUAL out2)
    message(FATAL_ERROR "deepcast without a display threw differently:\n${out1}${out2}")
endif()
if(EXISTS "${WORK}/fallback.db")
    message(FATAL_ERROR "deepcast without a display wrote the save it was given")
endif()
