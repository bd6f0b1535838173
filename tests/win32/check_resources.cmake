# The program's resources read back from VardoHatch.exe with the resource compiler: the version
# numbers and texts, and the icon.
# usage: cmake -DWINDRES=... -DEXE=... -DVERSION=X.Y.Z -P check_resources.cmake
execute_process(COMMAND ${WINDRES} -i ${EXE} -O rc OUTPUT_VARIABLE rc RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${WINDRES} could not read ${EXE}")
endif()
string(REPLACE "." ", " numbers "${VERSION}")
# "Vardo 塗りハッチ" as the resource compiler writes UTF-16 text back.
set(product [[L"Vardo \x5857\x308a\x30cf\x30c3\x30c1"]])
foreach(wanted
        "FILEVERSION ${numbers}, 0"
        "PRODUCTVERSION ${numbers}, 0"
        "VALUE \"FileVersion\", \"${VERSION}\""
        "VALUE \"ProductVersion\", \"${VERSION}\""
        "VALUE \"ProductName\", ${product}"
        "VALUE \"OriginalFilename\", \"VardoHatch.exe\""
        "VALUE \"Translation\", 0x411, 1200"
        "ICON")
  string(FIND "${rc}" "${wanted}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no ${wanted} in the resources of ${EXE}:\n${rc}")
  endif()
endforeach()
