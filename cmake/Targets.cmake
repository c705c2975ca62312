# Adds each folder directly below `parent` that has a CMakeLists.txt.
function(zelkova_add_subdirectories parent)
    file(GLOB lists CONFIGURE_DEPENDS ${parent}/*/CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory(${folder})
    endforeach()
endfunction()

# zelkova_library(name [PUBLIC targets...] [PRIVATE targets...] [PACKAGES pkg-config names...])
# A static library of all sources in and below the current folder. PACKAGES stay private to it.
function(zelkova_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE;PACKAGES")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    zelkova_link_packages(${name} ${arg_PACKAGES})
endfunction()

# Links `target` privately to system libraries by their pkg-config names.
function(zelkova_link_packages target)
    foreach(package IN LISTS ARGN)
        pkg_check_modules(pkg_${package} REQUIRED QUIET IMPORTED_TARGET GLOBAL ${package})
        target_link_libraries(${target} PRIVATE PkgConfig::pkg_${package})
    endforeach()
endfunction()
