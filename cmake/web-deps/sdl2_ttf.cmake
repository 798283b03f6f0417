# libsdl2-ttf 2.20.1, emcc 3.1.6: the results of its configure checks (tools/build-deps.sh --record-checks).
set(LIBC_IS_GLIBC "" CACHE INTERNAL "Have symbol __GLIBC__")
