# cmake -DOBJDUMP=<objdump> -DDLL=<file> -P CheckDllImports.cmake
# Fails unless DLL is a 32-bit x86 PE library whose imports are all system libraries.
cmake_minimum_required(VERSION 3.25)
set(system_libraries
  kernel32 user32 gdi32 msvcrt ole32 oleaut32 advapi32 winmm comctl32 shell32 version
  msimg32 shlwapi comdlg32 imm32 uxtheme ws2_32 rpcrt4 winspool.drv ntdll)

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed")
endif()
if(NOT dump MATCHES "file format pei-i386" OR NOT dump MATCHES "\nMagic[\t ]+010b[\t ]+\\(PE32\\)")
  message(FATAL_ERROR "${DLL} is not a 32-bit x86 PE file")
endif()
if(NOT dump MATCHES "\nCharacteristics 0x[0-9a-fA-F]+\n(\t[^\n]*\n)*\tDLL\n")
  message(FATAL_ERROR "${DLL} is not marked as a DLL")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
if(NOT imports)
  message(FATAL_ERROR "${DLL} has no import table")
endif()
set(foreign "")
foreach(line ${imports})
  string(REGEX REPLACE "DLL Name: " "" name "${line}")
  string(STRIP "${name}" name)
  string(TOLOWER "${name}" lower)
  string(REGEX REPLACE "\\.dll$" "" base "${lower}")
  if(NOT base IN_LIST system_libraries AND NOT lower IN_LIST system_libraries
     AND NOT base MATCHES "^api-ms-win-")
    list(APPEND foreign ${name})
  endif()
endforeach()
if(foreign)
  message(FATAL_ERROR "${DLL} imports non-system libraries: ${foreign}")
endif()
list(LENGTH imports count)
message(STATUS "${DLL}: PE32 i386, ${count} system imports")
