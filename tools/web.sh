#!/usr/bin/env bash
# Builds Deepcast for the web (WebAssembly) into build/web, serves it, or tests it in a browser.
# Usage: tools/web.sh [build]   build the site into build/web/site (the default)
#        tools/web.sh serve     build, then serve it on http://127.0.0.1:${PORT:-8080}/
#        tools/web.sh test      build, then run the browser test (tests/web) in headless chromium
# JOBS=N limits the parallel jobs (all cores by default).
#
# Everything comes from Debian's packages and npm. The compiler is Debian 13's emscripten,
# fetched with an apt state of its own (the system's sources stay untouched) and run on the
# system's clang/lld 19 with a binaryen built from Debian's source. The libraries the game links
# (SDL2 and its image, font and mixer libraries, FreeType, Box2D, SQLite) are built for the web
# from Debian's source packages. Both are cached by version outside the checkout, in
# ${DEEPCAST_WEB_CACHE:-~/.cache/deepcast-web}, so only the first build takes minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
command=${1:-build}
cache=${DEEPCAST_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/deepcast-web}
jobs=${JOBS:-$(nproc)}
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# Where the web toolchain and libraries come from: Debian 13 ("trixie") for emscripten, binaryen
# and the libraries' sources.
suite=trixie

host_packages=(
    clang-19 lld-19 llvm-19 cmake ninja-build g++ python3 dpkg-dev tcl node-acorn nodejs
    librsvg2-bin fonts-dejavu-core fonttools pngquant chromium
)
# Debian's nodejs comes without npm; other Node.js packages bring their own.
command -v npm >/dev/null || host_packages+=(npm)

install_host_packages() {
    local missing=() p
    for p in "${host_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# apt-get or apt-cache ($1) with sources, lists and downloads of its own under the cache, reading
# the same archive the system uses.
apt_private() {
    local tool=$1
    shift
    "$tool" -o Dir::Etc::SourceList="$cache/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null \
        -o Dir::State::Lists="$cache/apt/lists" -o Dir::Cache="$cache/apt/cache" \
        -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)" "$@"
}

setup_private_apt() {
    local stamp="$cache/apt/updated-$(date +%Y%m%d)"
    [ -e "$stamp" ] && return
    local archive
    archive=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Identifier: Packages' |
        awk -v release="$(. /etc/os-release && echo "$VERSION_CODENAME")" '$2 == release { print $1; exit }')
    [ -n "$archive" ] || { echo "web.sh: no Debian archive in the system's apt sources" >&2; exit 1; }
    mkdir -p "$cache/apt/lists/partial" "$cache/apt/cache/archives/partial"
    rm -f "$cache"/apt/updated-*
    local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    printf 'deb [signed-by=%s] %s %s main\ndeb-src [signed-by=%s] %s %s main\n' \
        "$keyring" "$archive" "$suite" "$keyring" "$archive" "$suite" >"$cache/apt/sources.list"
    apt_private apt-get update -qq
    touch "$stamp"
}

# The version of a source package in the private apt state.
source_version() {
    apt_private apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -V | tail -1
}

# Unpacks the source package $1 into $cache/src/$1-<version> (once); prints that folder. apt checks
# the downloaded files against the archive's signed index; dpkg-source is told not to look for
# the uploader's own signature, whose keyring is not installed.
fetch_source() {
    local version dir
    version=$(source_version "$1")
    [ -n "$version" ] || { echo "web.sh: no source package $1 in $suite" >&2; exit 1; }
    dir="$cache/src/$1-$version"
    if [ ! -e "$dir/.unpacked" ]; then
        rm -rf "$dir" "$dir.tmp"
        mkdir -p "$dir.tmp"
        (cd "$dir.tmp" && apt_private apt-get source -qq --download-only "$1=$version" >/dev/null &&
            dpkg-source --no-check -x ./*.dsc tree >/dev/null)
        mv "$dir.tmp/tree" "$dir"
        rm -rf "$dir.tmp"
        touch "$dir/.unpacked"
    fi
    echo "$dir"
}

# Emscripten (architecture-independent) unpacked from its package, and binaryen built from source.
setup_toolchain() {
    local em_version bin_version
    em_version=$(apt_private apt-cache show emscripten 2>/dev/null | awk '/^Version:/ { print $2; exit }')
    emroot="$cache/emscripten-$em_version"
    if [ ! -e "$emroot/.ready" ]; then
        rm -rf "$emroot" "$emroot.tmp"
        mkdir -p "$emroot.tmp"
        (cd "$emroot.tmp" && apt_private apt-get download -qq "emscripten=$em_version" &&
            dpkg -x ./*.deb root)
        mv "$emroot.tmp/root/usr/share/emscripten" "$emroot"
        rm -rf "$emroot.tmp"
        # Its JavaScript optimiser needs acorn, which Debian ships as a node module.
        mkdir -p "$emroot/node_modules"
        ln -sfn /usr/share/nodejs/acorn "$emroot/node_modules/acorn"
        touch "$emroot/.ready"
    fi

    bin_version=$(source_version binaryen)
    binaryen="$cache/binaryen-$bin_version"
    if [ ! -e "$binaryen/.ready" ]; then
        local src
        src=$(fetch_source binaryen)
        rm -rf "$binaryen" "$cache/build/binaryen"
        cmake -S "$src" -B "$cache/build/binaryen" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DBUILD_EMSCRIPTEN_TOOLS_ONLY=ON -DBUILD_TESTS=OFF -DENABLE_WERROR=OFF \
            -DCMAKE_INSTALL_PREFIX="$binaryen" >/dev/null
        cmake --build "$cache/build/binaryen" -j "$jobs"
        cmake --install "$cache/build/binaryen" >/dev/null
        rm -rf "$cache/build/binaryen"
        touch "$binaryen/.ready"
    fi

    export EM_CONFIG="$cache/emscripten.config"
    cat >"$EM_CONFIG" <<EOF
LLVM_ROOT = '/usr/lib/llvm-19/bin'
BINARYEN_ROOT = '$binaryen'
NODE_JS = '$(command -v node)'
CACHE = '$cache/emscripten-cache-$em_version'
FROZEN_CACHE = False
EOF
    export EM_BINARYEN_ROOT="$binaryen" NODE_PATH=/usr/share/nodejs
    export PATH="$emroot:$PATH"
    em_tag="em$em_version"
}

# Libraries for the web, each installed into a prefix of its own named by its source version, the
# emscripten version and a digest of the recipe that built it; $prefixes lists them.
prefixes=()

# build_library PACKAGE RECIPE: runs RECIPE SOURCE PREFIX unless that prefix is already built.
build_library() {
    local package=$1 recipe=$2 src version digest prefix
    version=$(source_version "$package")
    digest=$( (declare -f "$recipe" web_cmake && printf '%s\n' "${prefixes[@]}") | sha1sum | cut -c1-8)
    prefix="$cache/lib/$package-$version-$em_tag-$digest"
    if [ ! -e "$prefix/.ready" ]; then
        echo "Building $package $version for the web"
        src=$(fetch_source "$package")
        rm -rf "$prefix" "$cache/build/$package"
        "$recipe" "$src" "$prefix"
        touch "$prefix/.ready"
    fi
    prefixes+=("$prefix")
}

# Configures, builds and installs a CMake project for the web, quietly unless it fails.
web_cmake() {
    local src=$1 prefix=$2 package
    package=$(basename "$prefix")
    shift 2
    local build="$cache/build/$package" log="$cache/build/$package.log"
    mkdir -p "$cache/build"
    if ! { emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_FIND_ROOT_PATH="$(IFS=';' && echo "${prefixes[*]}")" "$@" &&
        cmake --build "$build" -j "$jobs" && cmake --install "$build"; } >"$log" 2>&1; then
        tail -40 "$log" >&2
        echo "web.sh: building $package failed; the whole log is $log" >&2
        exit 1
    fi
}

recipe_sdl2() {
    web_cmake "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
        -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
        -DSDL_LOCALE=OFF -DSDL_FILESYSTEM=OFF -DSDL_THREADS=OFF
}

# PNG only, read by the decoder SDL2_image carries.
recipe_sdl2_image() {
    web_cmake "$1" "$2" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=OFF \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
        -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
        -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
        -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
        -DSDL2IMAGE_XV=OFF
}

recipe_freetype() {
    web_cmake "$1" "$2" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

recipe_sdl2_ttf() {
    web_cmake "$1" "$2" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
}

# WAV, and OGG through the decoder SDL2_mixer carries.
recipe_sdl2_mixer() {
    web_cmake "$1" "$2" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
        -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_GME=OFF \
        -DSDL2MIXER_CMD=OFF
}

recipe_box2d() {
    web_cmake "$1" "$2" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}

recipe_nlohmann_json() {
    web_cmake "$1" "$2" -DJSON_BuildTests=OFF -DJSON_Install=ON
}

# SQLite's source tree makes its single-file amalgamation with the host's compiler and tclsh; the
# store needs only the core, so the rest is left out to keep the download small. Without the
# write-ahead log (it needs shared memory, which a page has not) every write lands in the one
# file that the page copies to the browser's storage.
recipe_sqlite3() {
    local build="$cache/build/sqlite3"
    mkdir -p "$build" "$2/include" "$2/lib"
    (cd "$build" && "$1/configure" >/dev/null && make -s sqlite3.c >/dev/null)
    emcc -Oz -c "$build/sqlite3.c" -o "$build/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_WAL \
        -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE \
        -DSQLITE_OMIT_AUTHORIZATION -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_DECLTYPE \
        -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_UTF16 -DSQLITE_OMIT_JSON -DSQLITE_OMIT_GET_TABLE \
        -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 \
        -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_MAX_EXPR_DEPTH=0
    emar rcs "$2/lib/libsqlite3.a" "$build/sqlite3.o"
    cp "$build/sqlite3.h" "$2/include/"
}

build_libraries() {
    build_library libsdl2 recipe_sdl2
    build_library libsdl2-image recipe_sdl2_image
    build_library freetype recipe_freetype
    build_library libsdl2-ttf recipe_sdl2_ttf
    build_library libsdl2-mixer recipe_sdl2_mixer
    build_library box2d recipe_box2d
    build_library nlohmann-json3 recipe_nlohmann_json
    build_library sqlite3 recipe_sqlite3
    # Build folders, and libraries of other versions or recipes, are of no more use.
    rm -rf "$cache/build"
    local dir
    for dir in "$cache"/lib/*; do
        [[ " ${prefixes[*]} " == *" $dir "* ]] || rm -rf "$dir"
    done
}

# One build at a time on the cache: another one's build or clean-up would pull its files away.
# The lock is let go once the site is built.
lock_cache() {
    mkdir -p "$cache"
    exec 9>"$cache/lock"
    if ! flock -n 9; then
        echo "web.sh: waiting for another tools/web.sh run on $cache"
        flock 9
    fi
}

build_page() {
    lock_cache
    install_host_packages
    setup_private_apt
    setup_toolchain
    build_libraries
    # The build remembers where it found each library: other libraries start it afresh.
    local libraries
    libraries=$(IFS=';' && echo "${prefixes[*]}")
    if [ "$(cat build/web/libraries.txt 2>/dev/null)" != "$libraries" ]; then
        rm -rf build/web
        mkdir -p build/web
        echo "$libraries" >build/web/libraries.txt
    fi
    emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DDEEPCAST_TESTS=OFF \
        -DCMAKE_FIND_ROOT_PATH="$libraries" >/dev/null
    cmake --build build/web -j "$jobs" --target deepcast_site
    exec 9>&-
}

case "$command" in
    build) build_page ;;
    serve)
        build_page
        exec node web/serve.mjs build/web/site "${PORT:-8080}"
        ;;
    test)
        build_page
        # The native game, built with ${NATIVE_PRESET:-release}, tells the test where its
        # controls stand.
        native=${NATIVE_PRESET:-release}
        tools/install-deps.sh
        cmake --preset "$native" >/dev/null
        cmake --build --preset "$native" -j "$jobs" --target deepcast
        (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
        node --test tests/web/serve_test.mjs
        exec node tests/web/browser_test.mjs build/web/site "build/$native/app/deepcast"
        ;;
    *)
        echo "usage: tools/web.sh [build|serve|test]" >&2
        exit 2
        ;;
esac
