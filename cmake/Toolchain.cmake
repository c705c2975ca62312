set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

add_compile_options(
    -Wall -Wextra -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual
    # Designated initialisers leave fields at their defaults on purpose.
    -Wno-missing-field-initializers
    # GCC 12 reports these inside std::string and std::variant where there is no fault.
    -Wno-restrict -Wno-maybe-uninitialized
    # The wire coding and replays from a seed rely on exact float32 arithmetic.
    -ffp-contract=off)

find_program(CCACHE ccache)
if(CCACHE)
    # With relative paths, every checkout shares one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()
