# kg_strict(TARGET)
#   The code of src/ and app/ builds with warnings as errors (-DKG_WERROR=OFF for another compiler
#   whose new warnings should not stop a build).
option(KG_WERROR "Build src/ and app/ with warnings as errors" ON)
function(kg_strict target)
  if(KG_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The layers (docs/architecture.md, "Layers"). A folder of src/ that holds a library, and the programs
# of app/ and bench/, include their own headers and those of the folders named for them here, nothing
# else. The compiler holds them to it: each row gets a folder <build>/layers/<row> with links to the
# folders it may include (rooted as src/ is), and a target of the row gets that folder instead of src/,
# so that an include of any other folder is not found.
# kg_layer(ROW [FOLDER...] [OVER FOLDER...])
#   FOLDER: a folder below src/ the row may include; OVER: a folder and everything it may include.
function(kg_layer row)
  cmake_parse_arguments(A "" "" "OVER" ${ARGN})
  set(allowed ${A_UNPARSED_ARGUMENTS})
  foreach(over IN LISTS A_OVER)
    get_property(below GLOBAL PROPERTY KG_LAYER_${over})
    list(APPEND allowed ${over} ${below})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  list(SORT allowed)
  set_property(GLOBAL PROPERTY KG_LAYER_${row} "${allowed}")
  set_property(GLOBAL APPEND PROPERTY KG_LAYER_ROWS ${row})
endfunction()

set(_kg_addin_platform platform/vb platform/shell platform/host platform/ado platform/excel)
kg_layer(platform/vb)
kg_layer(platform/zip)
kg_layer(platform/shell platform/vb)
kg_layer(platform/host platform/vb)
kg_layer(platform/ado platform/vb)
kg_layer(platform/excel platform/vb platform/zip)
kg_layer(platform/pptx platform/host platform/vb platform/zip)
kg_layer(platform/window OVER platform/pptx)
kg_layer(services ${_kg_addin_platform})
kg_layer(connections OVER services)
kg_layer(connections/dialogs OVER connections)
kg_layer(model OVER connections)
kg_layer(runtime OVER model)
kg_layer(pages OVER model connections/dialogs)
kg_layer(pages/combined OVER pages)
kg_layer(settings OVER model connections/dialogs)
kg_layer(addin OVER runtime pages settings)
kg_layer(addin/builds OVER addin)
# The front end and the example maker: the host's own window and package, and the model's tag layouts;
# the add-in's upper layers are loaded, never included.
kg_layer(app OVER model platform/window)
kg_layer(bench OVER runtime platform/pptx)

# The row a folder (below the source root; src/ left off) belongs to: the longest row it lies in.
function(_kg_layer_row folder out)
  string(REGEX REPLACE "^src/" "" folder "${folder}")
  get_property(rows GLOBAL PROPERTY KG_LAYER_ROWS)
  set(best "")
  foreach(row IN LISTS rows)
    string(LENGTH "${row}" n)
    string(LENGTH "${best}" b)
    if((folder STREQUAL row OR folder MATCHES "^${row}/") AND n GREATER b)
      set(best ${row})
    endif()
  endforeach()
  if(best STREQUAL "")
    message(FATAL_ERROR "${folder} has no row in the layer table of cmake/Grenlow.cmake")
  endif()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

# Makes <build>/layers/<row> (once per configure) and returns its path. A member folder is linked whole
# unless a row below it is no member: then it becomes a folder of links to its entries, that row left
# out (connections' folder in the model's includes has no dialogs/).
function(_kg_layer_folder row out)
  string(REPLACE "/" "-" name ${row})
  set(dest ${CMAKE_BINARY_DIR}/layers/${name})
  set(${out} ${dest} PARENT_SCOPE)
  get_property(made GLOBAL PROPERTY KG_LAYER_MADE_${row})
  if(made)
    return()
  endif()
  set_property(GLOBAL PROPERTY KG_LAYER_MADE_${row} TRUE)
  get_property(members GLOBAL PROPERTY KG_LAYER_${row})
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${row})
    list(APPEND members ${row})
  endif()
  list(SORT members)
  get_property(rows GLOBAL PROPERTY KG_LAYER_ROWS)
  file(REMOVE_RECURSE ${dest})
  file(MAKE_DIRECTORY ${dest})
  set(whole "")
  foreach(folder IN LISTS members)
    set(covered FALSE)
    foreach(w IN LISTS whole)
      if(folder MATCHES "^${w}/")
        set(covered TRUE)
      endif()
    endforeach()
    if(covered)
      continue()
    endif()
    # The rows below this folder that are no members.
    set(left_out "")
    foreach(r IN LISTS rows)
      if(r MATCHES "^${folder}/" AND NOT r IN_LIST members)
        list(APPEND left_out ${r})
      endif()
    endforeach()
    get_filename_component(parent ${dest}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT left_out)
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${dest}/${folder} SYMBOLIC)
      list(APPEND whole ${folder})
      continue()
    endif()
    file(MAKE_DIRECTORY ${dest}/${folder})
    file(GLOB entries RELATIVE ${CMAKE_SOURCE_DIR}/src/${folder} ${CMAKE_SOURCE_DIR}/src/${folder}/*)
    foreach(entry IN LISTS entries)
      # A folder that is a row or holds one is linked by its own turn as a member, or not at all.
      set(holds_row FALSE)
      foreach(r IN LISTS rows)
        if(r STREQUAL "${folder}/${entry}" OR r MATCHES "^${folder}/${entry}/")
          set(holds_row TRUE)
        endif()
      endforeach()
      if(NOT holds_row)
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder}/${entry} ${dest}/${folder}/${entry} SYMBOLIC)
      endif()
    endforeach()
  endforeach()
endfunction()

# kg_layered(TARGET [ROW row])
#   Puts TARGET into its row of the layer table (by default the row of the calling folder): its include
#   path gets the row's folder. A library of src/ hands that folder on to the targets outside the table
#   (tests) that link it; a target in the table gets its own row's folder only.
function(kg_layered target)
  cmake_parse_arguments(A "" "ROW" "" ${ARGN})
  if(A_ROW)
    set(row ${A_ROW})
  else()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    _kg_layer_row(${rel} row)
  endif()
  _kg_layer_folder(${row} folder)
  set_property(TARGET ${target} PROPERTY KG_LAYER ${row})
  target_include_directories(${target} PRIVATE ${folder})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    target_include_directories(${target} INTERFACE $<$<NOT:$<BOOL:$<TARGET_PROPERTY:KG_LAYER>>>:${folder}>)
  endif()
endfunction()

# kg_library(NAME [DEPS target...])
#   A static library from every .cpp/.h in the calling folder. Includes are rooted at src/, through
#   the folder's row of the layer table.
function(kg_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${name} STATIC ${_src})
  kg_layered(${name})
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
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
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
  kg_layered(${name})
  target_link_libraries(${name} PRIVATE kg_addin ${A_LIBS})
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
  set_target_properties(${name} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endfunction()
