# Shared build helpers.

# Warnings for every target of ours.
function(kx30_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference
    -Wimplicit-fallthrough)
endfunction()

# AddressSanitizer and UndefinedBehaviorSanitizer for a target of ours when KX30_SANITIZE is
# on; nothing otherwise.
function(kx30_sanitize target)
  if(KX30_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# Adds each listed folder; a folder without a CMakeLists.txt stops the configure step.
macro(kx30_add_folders)
  foreach(dir ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "kx30_add_folders: ${CMAKE_CURRENT_SOURCE_DIR}/${dir} has no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endmacro()

# The layers and what each may include. Every folder below is a layer, written
#   LAYER <folder> [QT_FREE] [ANY | MAY <layer folder or header> ...]
# and the configure step stops on any source of a layer that
#   - includes a header of ours by its bare name when the header is not in the same folder
#     (an include that crosses a folder names it: "model/KeyboardConfiguration.h");
#   - includes a header of another layer that is not in its MAY list (a folder there allows
#     all of that layer's headers, a header path only that one);
#   - reaches a header outside the public include roots (app/ and hwi/include/), such as the
#     library's internal headers in hwi/src, unless it is an ANY layer (tests, benchmarks and
#     fuzz targets, which reach internals on purpose);
#   - is QT_FREE and includes a Qt header, or may include a layer or header that is not free of
#     Qt itself.
# A source belongs to the deepest layer folder that holds it (app/keymap/editor, not
# app/keymap).
function(kx30_layers)
  set(root ${CMAKE_SOURCE_DIR})
  set(layers)
  set(current)
  set(mode)
  foreach(arg ${ARGN})
    if(arg STREQUAL "LAYER")
      set(mode layer)
    elseif(arg STREQUAL "QT_FREE")
      set(qt_free_${current} TRUE)
    elseif(arg STREQUAL "ANY")
      set(any_${current} TRUE)
    elseif(arg STREQUAL "MAY")
      set(mode may)
    elseif(mode STREQUAL "layer")
      set(current ${arg})
      list(APPEND layers ${arg})
      set(may_${current})
      if(NOT IS_DIRECTORY ${root}/${arg})
        message(FATAL_ERROR "kx30_layers: ${arg} is not a folder")
      endif()
      set(mode)
    elseif(mode STREQUAL "may")
      if(NOT EXISTS ${root}/${arg})
        message(FATAL_ERROR "kx30_layers: ${current} may include ${arg}, which does not exist")
      endif()
      list(APPEND may_${current} ${arg})
    else()
      message(FATAL_ERROR "kx30_layers: ${arg} where LAYER, QT_FREE, ANY or MAY belongs")
    endif()
  endforeach()

  # The layer a path (relative to the root) belongs to: the longest layer folder holding it.
  macro(kx30_owning_layer path out)
    set(${out})
    set(best_length 0)
    foreach(layer ${layers})
      string(LENGTH "${layer}/" layer_length)
      string(SUBSTRING "${path}" 0 ${layer_length} head)
      if(head STREQUAL "${layer}/" AND layer_length GREATER best_length)
        set(${out} ${layer})
        set(best_length ${layer_length})
      endif()
    endforeach()
  endmacro()

  set(qt_include_regex "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt)")

  # What a QT_FREE layer may include must be free of Qt too.
  foreach(layer ${layers})
    if(NOT qt_free_${layer})
      continue()
    endif()
    foreach(allowed ${may_${layer}})
      if(IS_DIRECTORY ${root}/${allowed})
        if(NOT qt_free_${allowed})
          message(FATAL_ERROR "${layer} is free of Qt but may include ${allowed}, which is not")
        endif()
      else()
        file(STRINGS ${root}/${allowed} hits REGEX "${qt_include_regex}")
        if(hits)
          message(FATAL_ERROR "${layer} is free of Qt but may include ${allowed}, which includes Qt: ${hits}")
        endif()
      endif()
    endforeach()
  endforeach()

  foreach(layer ${layers})
    file(GLOB_RECURSE sources RELATIVE ${root} ${root}/${layer}/*.h ${root}/${layer}/*.cpp)
    foreach(source ${sources})
      kx30_owning_layer(${source} owner)
      if(NOT owner STREQUAL layer)
        continue()  # a deeper layer's source, checked there
      endif()
      get_filename_component(source_dir ${source} DIRECTORY)
      file(STRINGS ${root}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
      foreach(line ${lines})
        if(qt_free_${layer} AND line MATCHES "${qt_include_regex}")
          message(FATAL_ERROR "${source} includes a Qt header, but ${layer} is free of Qt: ${line}")
        endif()
        if(NOT line MATCHES "include[ \t]*\"([^\"]+)\"")
          continue()
        endif()
        set(name ${CMAKE_MATCH_1})
        if(NOT name MATCHES "/")
          if(NOT EXISTS ${root}/${source_dir}/${name})
            message(FATAL_ERROR "${source} includes \"${name}\" from another folder without naming the folder")
          endif()
          continue()
        endif()
        # Found where the compiler finds it: the public roots first, then the tree's root.
        set(target)
        set(public FALSE)
        foreach(public_root app hwi/include)
          if(NOT target AND EXISTS ${root}/${public_root}/${name})
            file(RELATIVE_PATH target ${root} ${root}/${public_root}/${name})
            set(public TRUE)
          endif()
        endforeach()
        if(NOT target AND EXISTS ${root}/${name})
          file(RELATIVE_PATH target ${root} ${root}/${name})
        endif()
        if(NOT target)
          message(FATAL_ERROR "${source} includes \"${name}\", which is in none of the include roots (app/, hwi/include/, the tree)")
        endif()
        kx30_owning_layer(${target} target_layer)
        if(any_${layer} OR target_layer STREQUAL layer)
          continue()
        endif()
        if(NOT public)
          message(FATAL_ERROR "${source} includes \"${name}\", an internal header of ${target_layer}")
        endif()
        if(NOT target_layer IN_LIST may_${layer} AND NOT target IN_LIST may_${layer})
          string(REPLACE ";" " " allowed "${may_${layer}}")
          message(FATAL_ERROR "${source} includes \"${name}\" (${target_layer}), but ${layer} may include only: ${allowed}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# A GoogleTest executable registered with CTest.
#   kx30_add_gtest(NAME name SOURCES ... LIBS ... LABELS unit|gui|e2e [TIMEOUT s])
function(kx30_add_gtest)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} kx30_source_root GTest::gtest GTest::gtest_main)
  kx30_warnings(${T_NAME})
  kx30_sanitize(${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  # Tests are named "<executable>.<Suite>.<Case>", so `ctest -R <executable>` finds them.
  gtest_discover_tests(${T_NAME}
    TEST_PREFIX "${T_NAME}."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${T_ENVIRONMENT}")
endfunction()

# A window test that draws with the real skin bundle (KX30_SKIN_BUNDLE) and keeps its
# screenshots in screenshots/ of the build folder (KX30_SCREENSHOT_DIR). The bundle is painted
# before the test is built whenever the build paints one.
function(kx30_uses_real_skin target)
  target_compile_definitions(${target} PRIVATE
    KX30_SKIN_BUNDLE="${CMAKE_BINARY_DIR}/bin/KelvaneX30RES.rcc"
    KX30_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
  if(TARGET kx30_skin)
    add_dependencies(${target} kx30_skin)
  endif()
endfunction()
