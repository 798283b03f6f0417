# freetype 2.12.1, emcc 3.1.6: the results of its configure checks (tools/build-deps.sh --record-checks).
set(HAVE_FCNTL_H "1" CACHE INTERNAL "Have include fcntl.h")
set(HAVE_UNISTD_H "1" CACHE INTERNAL "Have include unistd.h")
