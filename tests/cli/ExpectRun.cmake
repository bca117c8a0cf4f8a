# Runs COMMAND (a ;-list) and fails unless it exits with EXIT and its output matches PATTERN.
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL EXIT)
    message(FATAL_ERROR "exit ${code} instead of ${EXIT}\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${PATTERN}")
    message(FATAL_ERROR "output does not match \"${PATTERN}\":\n${out}${err}")
endif()
