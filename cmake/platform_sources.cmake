# The one rule for files that build on one platform only: a name that ends in "_win" (before
# ".cpp", or before "_test.cpp") builds only for Windows, one that ends in "_posix" only
# elsewhere. Every folder lists its files with vardo_platform_glob, never by hand.

# Sets out to the files of the calling folder that match pattern and build on this platform.
function(vardo_platform_glob out pattern)
  file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
  if(WIN32)
    list(FILTER found EXCLUDE REGEX "_posix(_test)?\\.cpp$")
  else()
    list(FILTER found EXCLUDE REGEX "_win(_test)?\\.cpp$")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
