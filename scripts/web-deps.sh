#!/bin/sh
# Builds the libraries the browser build links (SDL2, SDL2_image with libwebp, SDL2_ttf, SDL2_mixer,
# FreeType, SQLite, pugixml) from Debian's source packages with emscripten, once, into a cache outside the
# checkout keyed by the emscripten and package versions and by this script. Prints the install
# prefix on its last line. A second run with the same versions only prints it.
#   GC_WEB_CACHE  the cache root (default /var/cache/gravecare-web)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
cache_root=${GC_WEB_CACHE:-/var/cache/gravecare-web}
jobs=${GC_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 6 ] && jobs=6

# Source package -> the name its tarball unpacks to is found after unpacking.
SOURCES="libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype sqlite3 pugixml libwebp"

# Debian keeps source packages apart from binaries: add the deb-src twin of the main entry once.
src_list=/etc/apt/sources.list.d/gravecare-deb-src.sources
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version'; then
  if [ ! -f "$src_list" ] && [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$src_list"
  fi
  apt-get update -qq
fi

em_version=$(emcc --version 2>/dev/null | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')
versions="emscripten=$em_version"
for p in $SOURCES; do
  v=$(apt-cache showsrc "$p" | sed -n 's/^Version: //p' | sort -V | tail -1)
  [ -n "$v" ] || { echo "web-deps: no source package $p" >&2; exit 1; }
  versions="$versions $p=$v"
done
key=$(printf '%s\n%s\n' "$versions" "$(cat "$0")" | sha256sum | cut -c1-16)
root="$cache_root/$key"
prefix="$root/prefix"
if [ -f "$root/done" ]; then
  echo "$prefix"
  exit 0
fi

echo "web-deps: building into $root ($versions)" >&2
rm -rf "$root"
mkdir -p "$root/src" "$root/build" "$prefix"
cd "$root/src"
for p in $SOURCES; do
  v=$(echo "$versions" | tr ' ' '\n' | sed -n "s/^$p=//p")
  apt-get source --download-only -qq "$p=$v" >/dev/null 2>&1 || apt-get source --download-only -qq "$p=$v"
done
for t in *.orig.tar.*; do
  case "$t" in *.asc) continue ;; esac
  tar xf "$t"
done
src_of() { find "$root/src" -maxdepth 1 -type d -iname "$1" | head -1; }

cmake_step() {  # name source-dir cmake-args...
  name=$1; dir=$2; shift 2
  echo "web-deps: $name" >&2
  emcmake cmake -S "$dir" -B "$root/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$root/build/$name.log" 2>&1 \
    || { tail -30 "$root/build/$name.log" >&2; exit 1; }
  cmake --build "$root/build/$name" -j "$jobs" >>"$root/build/$name.log" 2>&1 \
    && cmake --install "$root/build/$name" >>"$root/build/$name.log" 2>&1 \
    || { tail -30 "$root/build/$name.log" >&2; exit 1; }
}

cmake_step sdl2 "$(src_of 'SDL2-*')" -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF
cmake_step freetype "$(src_of 'freetype-*')" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_step sdl2_ttf "$(src_of 'SDL2_ttf-*')" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# Pictures through the bundled stb_image (PNG and JPEG) and libwebp (the page's copies are WebP),
# which SDL2_image builds as its own "vendored" library from Debian's libwebp source laid in its
# external folder (vendored also keeps its package file from asking for a system libpng it does
# not use). The page has no threads: libwebp is built without them.
img=$(src_of 'SDL2_image-*')
rm -rf "$img/external/libwebp"
mkdir -p "$img/external"
cp -R "$(src_of 'libwebp-*')" "$img/external/libwebp"
cmake_step sdl2_image "$img" -DSDL2IMAGE_VENDORED=ON -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_WEBP=ON -DWEBP_ENABLE_SIMD=OFF -DWEBP_USE_THREAD=OFF
# The game's sounds are WAV in the window and Ogg Vorbis on the page, which SDL2_mixer decodes with
# the stb_vorbis it carries.
cmake_step sdl2_mixer "$(src_of 'SDL2_mixer-*')" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB
cmake_step pugixml "$(src_of 'pugixml-*')" -DPUGIXML_BUILD_TESTS=OFF

# SQLite's source tree makes its one-file form with host tools (tclsh), then emcc compiles it.
echo "web-deps: sqlite" >&2
sq=$(src_of 'sqlite3-*')
mkdir -p "$root/build/sqlite" && cd "$root/build/sqlite"
{ "$sq/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null; } >"$root/build/sqlite.log" 2>&1 \
  || { tail -30 "$root/build/sqlite.log" >&2; exit 1; }
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o
emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
cp sqlite3.h "$prefix/include/"

# Header-only libraries come from the host's Debian packages as they are.
for d in nlohmann glm CLI; do cp -r "/usr/include/$d" "$prefix/include/"; done
mkdir -p "$prefix/share/cmake"
for d in nlohmann_json glm CLI11; do cp -r "/usr/share/cmake/$d" "$prefix/share/cmake/"; done

rm -rf "$root/build"
touch "$root/done"
echo "$prefix"
