# The Qt-free core: the recording, the signal processing and the pieces of the
# platform stand-in that they use. Included by the tool's build and by the
# fuzz targets' build, so that both compile the same sources.
# Normalised, so that the paths compare equal to the tool's own globs.
get_filename_component(TOVEL_SRC ${CMAKE_CURRENT_LIST_DIR}/../src ABSOLUTE)
file(GLOB TOVEL_CORE_SOURCES CONFIGURE_DEPENDS
  ${TOVEL_SRC}/recording/*.cpp ${TOVEL_SRC}/recording/*.h
  ${TOVEL_SRC}/dsp/*.cpp ${TOVEL_SRC}/dsp/*.h)
list(APPEND TOVEL_CORE_SOURCES
  ${TOVEL_SRC}/platform/DynamicArray.cpp ${TOVEL_SRC}/platform/DynamicArray.h
  ${TOVEL_SRC}/platform/Exception.h
  ${TOVEL_SRC}/platform/FileSaving.cpp ${TOVEL_SRC}/platform/FileSaving.h
  ${TOVEL_SRC}/platform/SaveSteps.h
  ${TOVEL_SRC}/platform/Parallel.h
  ${TOVEL_SRC}/platform/SysUtils.cpp ${TOVEL_SRC}/platform/SysUtils.h)
# The program's read and save steps, which do nothing. Not in the library: a
# program links either these or the seam's, never both and never neither.
set(TOVEL_EMPTY_STEPS ${TOVEL_SRC}/recording/ReadSteps.cpp ${TOVEL_SRC}/platform/SaveSteps.cpp)
list(REMOVE_ITEM TOVEL_CORE_SOURCES ${TOVEL_EMPTY_STEPS})

# name: the library's target name; the include folder is src/.
function(tovel_add_core_library name)
  add_library(${name} STATIC ${TOVEL_CORE_SOURCES})
  target_include_directories(${name} PUBLIC ${TOVEL_SRC})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
  find_package(Threads REQUIRED)
  target_link_libraries(${name} PUBLIC Threads::Threads)
endfunction()
