# kg_strict(TARGET)
#   The code of src/ and app/ builds with warnings as errors (-DKG_WERROR=OFF for another compiler
#   whose new warnings should not stop a build).
option(KG_WERROR "Build src/ and app/ with warnings as errors" ON)
function(kg_strict target)
  if(KG_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# kg_library(NAME [DEPS target...])
#   A static library from every .cpp/.h in the calling folder. Includes are rooted at src/.
function(kg_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  kg_strict(${name})
endfunction()

# kg_test(NAME [DEPS target...])
#   A GoogleTest executable from every .cpp in the calling folder, with the shared test main
#   (a QApplication on the offscreen platform). Each test case is registered with ctest.
function(kg_test name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${_src})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE kg_testmain ${A_DEPS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    KG_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KG_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    KG_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${name}
    DISCOVERY_TIMEOUT 60)
endfunction()

# kg_addin_build(NAME [LIBS target...])
#   One loadable add-in library of a build, from NAME.cpp in the calling folder, linking kg_addin and
#   LIBS. Only the entry point is exported; the code of the static libraries stays private to the
#   library, so nothing of it is mixed up with the host's own copy. It is placed in <build>/bin.
function(kg_addin_build name)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  add_library(${name} MODULE ${name}.cpp)
  kg_strict(${name})
  target_link_libraries(${name} PRIVATE kg_addin ${A_LIBS})
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
  set_target_properties(${name} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endfunction()
