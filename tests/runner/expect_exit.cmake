# Runs a command and checks its exit code and, if given, a pattern its
# standard output must hold: cmake -DCOMMAND=a;b -DEXIT=0 -DOUTPUT=re -P this
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE code
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL EXIT)
  message(FATAL_ERROR "exit ${code}, expected ${EXIT}\n${out}${err}")
endif()
if(DEFINED OUTPUT AND NOT out MATCHES "${OUTPUT}")
  message(FATAL_ERROR "output does not match '${OUTPUT}':\n${out}${err}")
endif()
