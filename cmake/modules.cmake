# A module is one folder of sources built as one shared library. Every folder of engine/ and game/ is a module, so
# a half-finished file in one subsystem never stops another from building.
#
#   vaulter_module(<target> DIR <folder> [DEPS <targets...>])
function(vaulter_module target)
  cmake_parse_arguments(M "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${M_DIR}/*.cpp ${M_DIR}/*.c)
  if(NOT sources)
    # A module whose first file is not written yet still builds (and can be linked) as an empty library.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// empty module\n")
    endif()
    set(sources ${stub})
  endif()
  add_library(${target} SHARED ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_link_libraries(${target} PUBLIC ${M_DEPS})
  # Calls inside a module go straight to its own functions: the dynamic linker then looks up only what crosses
  # libraries, which halves the symbol lookups of the game's start (nothing outside a module replaces its functions).
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
  # Component types register themselves from static initialisers: every module must stay linked.
  target_link_options(${target} INTERFACE -Wl,--no-as-needed)
endfunction()

# One test executable per test folder, registered with CTest.
#   vaulter_test(<name> DIR <folder> DEPS <targets...>)
function(vaulter_test name)
  cmake_parse_arguments(M "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${M_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_link_libraries(${name} PRIVATE ${M_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE VAULTER_ASSET_DIR="${VAULTER_ASSET_DIR}"
                                             VAULTER_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             VAULTER_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  target_link_options(${name} PRIVATE -Wl,--no-as-needed)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;VAULTER_ASSET_DIR=${VAULTER_ASSET_DIR}")
endfunction()
