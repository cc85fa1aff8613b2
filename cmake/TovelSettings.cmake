# Settings of every build of the tool's sources: the tool's own and the fuzz
# targets'. Included right after project().
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()
# Decoding and filtering must give the same bits in every build.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
