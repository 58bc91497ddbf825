#!/bin/sh
# Builds the libraries the browser build links (tools/web/libraries.txt) with emcc, from Debian's
# source packages, into a cache folder: build/web-deps/prefix holds the result. A library already
# built from the same line of the list is skipped, so a second run costs a second.
#
# The sources come through apt like the machine's binary packages do: a private apt setup under
# the cache folder gets the machine's own Debian entries with their type turned into deb-src, so
# the project names no archive address and the machine's apt configuration is left as it was.
#
#   tools/web/deps.sh [NAME...]    build all libraries, or only those named (and nothing else)
# Environment: WEB_DEPS_DIR (default build/web-deps), JOBS (default nproc).
set -eu

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
LIST="$ROOT/tools/web/libraries.txt"
CACHE=${WEB_DEPS_DIR:-$ROOT/build/web-deps}
JOBS=${JOBS:-$(nproc)}
PREFIX="$CACHE/prefix"
APT_DIR="$CACHE/apt"
# Debian's emscripten runs its JavaScript optimizer with node, which finds Debian's acorn here.
export NODE_PATH=/usr/share/nodejs
# Every library is compiled as the game is (cmake/WebDependencies.cmake): a C++ library that
# throws must throw WebAssembly's exceptions, which the game catches. Part of each stamp, so a
# change here builds everything again.
WEB_FLAGS="-fwasm-exceptions"

log() { printf 'web-deps: %s\n' "$*"; }
die() { printf 'web-deps: %s\n' "$*" >&2; exit 1; }

"$ROOT/tools/web/install-tools.sh"

# The machine's Debian entries as deb-src entries, for this private apt setup only. Stanzas of
# the deb822 .sources files and one-line .list entries whose suite is this release (or its
# -updates / -security) qualify; other vendors' entries may publish no sources and are left out.
write_source_entries() {
  codename=$(. /etc/os-release && printf '%s' "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || die "cannot tell the Debian release from /etc/os-release"
  mkdir -p "$APT_DIR/sources.list.d" "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
  out="$APT_DIR/sources.list.d/debian-src.sources"
  : >"$out"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v codename="$codename" '
      function flush() {
        if (stanza != "" && isdeb && ours) printf "%s\n", stanza
        stanza = ""; isdeb = 0; ours = 0
      }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]*#/ { next }
      /^Types:/ { if ($0 ~ /[ \t]deb([ \t]|$)/) isdeb = 1; stanza = stanza "Types: deb-src\n"; next }
      /^Suites:/ {
        for (i = 2; i <= NF; i++) if ($i == codename || index($i, codename "-") == 1) ours = 1
      }
      /^Enabled:[ \t]*no/ { isdeb = 0 }
      { stanza = stanza $0 "\n" }
      END { flush() }
    ' "$f" >>"$out"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v codename="$codename" '
      $1 == "deb" {
        # deb [options] URI SUITE COMPONENTS...
        i = 2; if ($2 ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
        suite = $(i + 1)
        if (suite == codename || index(suite, codename "-") == 1) { sub(/^deb/, "deb-src"); print }
      }
    ' "$f" >"$APT_DIR/sources.list.d/$(basename "$f" .list)-src.list"
  done
  grep -q . "$APT_DIR"/sources.list.d/* 2>/dev/null ||
    die "found no Debian entry for '$codename' in /etc/apt to derive a source entry from"
}

apt_private() {
  apt-get -q \
    -o Dir::Etc::SourceList=/dev/null \
    -o Dir::Etc::SourceParts="$APT_DIR/sources.list.d" \
    -o Dir::State::Lists="$APT_DIR/lists" \
    -o Dir::Cache="$APT_DIR/cache" \
    -o APT::Sandbox::User=root \
    "$@"
}

# Unpacks a source package into $CACHE/src/NAME (Debian's patches applied), once. Further
# arguments go to dpkg-source.
fetch_source() {
  name=$1 pkg=$2
  shift 2
  dest="$CACHE/src/$name"
  [ -f "$dest/.unpacked" ] && return 0
  rm -rf "$dest"
  mkdir -p "$CACHE/download/$name" "$CACHE/src"
  dsc=$(ls "$CACHE/download/$name"/*.dsc 2>/dev/null | head -n 1 || true)
  if [ -z "$dsc" ]; then
    log "$name: fetching source package $pkg"
    (cd "$CACHE/download/$name" && apt_private source --download-only "$pkg" >/dev/null)
    dsc=$(ls "$CACHE/download/$name"/*.dsc | head -n 1)
  fi
  # dpkg-source leaves copies of the tarballs beside the tree: unpacked in a folder of its own.
  rm -rf "$dest.unpacking"
  mkdir -p "$dest.unpacking"
  dpkg-source --no-check "$@" -x "$dsc" "$dest.unpacking/tree" >/dev/null
  mv "$dest.unpacking/tree" "$dest"
  rm -rf "$dest.unpacking"
  touch "$dest/.unpacked"
}

build_cmake() {
  name=$1; shift
  src="$CACHE/src/$name" bld="$CACHE/work/$name"
  # A fresh configure each time: a half-configured tree from an interrupted run is not trusted.
  rm -rf "$bld"
  emcmake cmake -S "$src" -B "$bld" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DCMAKE_POLICY_DEFAULT_CMP0077=NEW -DCMAKE_C_FLAGS="$WEB_FLAGS" -DCMAKE_CXX_FLAGS="$WEB_FLAGS" \
    "$@" >"$bld.log" 2>&1 || { tail -n 30 "$bld.log" >&2; return 1; }
  cmake --build "$bld" -j "$JOBS" >>"$bld.log" 2>&1 || { tail -n 30 "$bld.log" >&2; return 1; }
  cmake --install "$bld" >>"$bld.log" 2>&1 || { tail -n 30 "$bld.log" >&2; return 1; }
}

build_configure() {
  name=$1; shift
  src="$CACHE/src/$name" bld="$CACHE/work/$name"
  rm -rf "$bld"
  mkdir -p "$bld"
  # Options written make:VAR=VALUE go to make rather than to configure; dir:SUB runs the
  # configure script of a subfolder, make-in:SUB builds and installs only that folder of the
  # build, and dpkg-source: options went to the unpacking.
  conf="" makevars="" sub="" makein="." host=wasm32-unknown-emscripten
  for o in "$@"; do
    case $o in
      make:*) makevars="$makevars ${o#make:}" ;;
      dir:*) sub=/${o#dir:} ;;
      make-in:*) makein=${o#make-in:} ;;
      host:*) host=${o#host:} ;;
      dpkg-source:*) ;;
      *) conf="$conf $o" ;;
    esac
  done
  # shellcheck disable=SC2086
  (cd "$bld" && CFLAGS="-O2 $WEB_FLAGS" CXXFLAGS="-O2 $WEB_FLAGS" \
    emconfigure "$src$sub/configure" --prefix="$PREFIX" --host="$host" \
    --disable-shared --enable-static $conf) >"$bld.log" 2>&1 || { tail -n 30 "$bld.log" >&2; return 1; }
  # shellcheck disable=SC2086
  (cd "$bld/$makein" && emmake make -j "$JOBS" $makevars && emmake make install $makevars) \
    >>"$bld.log" 2>&1 || { tail -n 30 "$bld.log" >&2; return 1; }
}

# ICU cross-builds only against a configured native tree of the same source (its cross-build
# settings, nothing compiled), and Debian's icupkg of the same version packs the data. Only the
# common library is built (the text layout's BiDi and break iterators), and the page carries only
# the data items named as this recipe's options (shell patterns matched against the full
# archive's list), as $PREFIX/share/icu/icudt<version>l.dat. The library looks for it in /icu,
# where the page packs it.
build_icu() {
  name=$1; shift
  src="$CACHE/src/$name/source" native="$CACHE/work/$name-native" bld="$CACHE/work/$name"
  dsc=$(ls "$CACHE/download/$name"/*.dsc | head -n 1)
  want=$(sed -n 's/^Version: //p' "$dsc")
  have=$(dpkg-query -W -f '${Version}' icu-devtools 2>/dev/null || true)
  [ "$have" = "$want" ] ||
    die "$name: the source is $want but icu-devtools is '${have:-not installed}': their data formats must match"
  rm -rf "$native" "$bld"
  # Its sub-makes write into lib/ and bin/ but only the top-level make creates them.
  mkdir -p "$native" "$bld/lib" "$bld/bin"
  (cd "$native" && "$src/configure" --disable-shared --enable-static --disable-tests \
    --disable-samples --disable-extras --disable-layoutex --disable-icuio \
    --with-data-packaging=archive && make config/icucross.mk config/icucross.inc) \
    >"$bld.log" 2>&1 || { tail -n 30 "$bld.log" >&2; return 1; }
  # config.sub of this release predates emscripten: wasm32-unknown-linux picks the plain Unix rules.
  (cd "$bld" && CFLAGS="-O2 $WEB_FLAGS" CXXFLAGS="-O2 $WEB_FLAGS" CPPFLAGS='-DICU_DATA_DIR=\"/icu\"' \
    emconfigure "$src/configure" --host=wasm32-unknown-linux --with-cross-build="$native" \
    --prefix="$PREFIX" --disable-shared --enable-static --disable-tools --disable-tests \
    --disable-samples --disable-extras --disable-layoutex --disable-icuio \
    --with-data-packaging=archive &&
    emmake make -j "$JOBS" -C stubdata && emmake make -j "$JOBS" -C common &&
    emmake make -C stubdata install && emmake make -C common install &&
    make config/icu-uc.pc && mkdir -p "$PREFIX/lib/pkgconfig" &&
    cp config/icu-uc.pc "$PREFIX/lib/pkgconfig/") >>"$bld.log" 2>&1 ||
    { tail -n 30 "$bld.log" >&2; return 1; }
  full=$(ls "$src"/data/in/icudt*l.dat)
  icupkg -l "$full" >"$bld/all-items"
  : >"$bld/items.txt"
  while read -r item; do
    for pattern in "$@"; do
      # shellcheck disable=SC2254
      case $item in $pattern) printf '%s\n' "$item" >>"$bld/items.txt"; break ;; esac
    done
  done <"$bld/all-items"
  [ -s "$bld/items.txt" ] || die "$name: no data item matches '$*'"
  mkdir -p "$bld/items-out" "$PREFIX/share/icu"
  # The root bundle names every break rule and dictionary; those left out are never asked for.
  # icupkg takes a list only from a file named .txt (any other name is one item or a package).
  (icupkg -x "$bld/items.txt" -d "$bld/items-out" "$full" &&
    icupkg --ignore-deps -a "$bld/items.txt" -s "$bld/items-out" new \
      "$PREFIX/share/icu/$(basename "$full")") >>"$bld.log" 2>&1 ||
    { tail -n 30 "$bld.log" >&2; return 1; }
  log "$name: $(wc -l <"$bld/items.txt") data items, $(wc -c <"$PREFIX/share/icu/$(basename "$full")") bytes"
}

mkdir -p "$CACHE/stamps" "$CACHE/work" "$PREFIX"
export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig:$PREFIX/share/pkgconfig"

only=" $* "
updated=no
grep -v '^[[:space:]]*\(#\|$\)' "$LIST" | while read -r name pkg recipe opts; do
  if [ "$only" != "  " ]; then
    case $only in *" $name "*) ;; *) continue ;; esac
  fi
  stamp="$CACHE/stamps/$name"
  line="$(grep "^$name[[:space:]]" "$LIST") | $WEB_FLAGS"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$line" ]; then
    continue
  fi
  if [ "$updated" = no ]; then
    write_source_entries
    log "reading the source index"
    apt_private update >"$CACHE/apt-update.log" 2>&1 || { tail -n 20 "$CACHE/apt-update.log" >&2; exit 1; }
    updated=yes
  fi
  # The options are plain words; $PREFIX in them is replaced, nothing else is expanded.
  opts=$(printf '%s' "$opts" | sed "s|\$PREFIX|$PREFIX|g")
  set -f
  unpack=""
  for o in $opts; do
    case $o in dpkg-source:*) unpack="$unpack ${o#dpkg-source:}" ;; esac
  done
  # shellcheck disable=SC2086
  set -- $opts
  set +f
  # shellcheck disable=SC2086
  fetch_source "$name" "$pkg" $unpack
  started=$(date +%s)
  log "$name: building ($recipe)"
  case $recipe in
    cmake) build_cmake "$name" "$@" ;;
    configure) build_configure "$name" "$@" ;;
    icu) build_icu "$name" "$@" ;;
    *) die "$name: unknown recipe '$recipe' in $LIST" ;;
  esac
  log "$name: built in $(($(date +%s) - started)) s"
  printf '%s\n' "$line" >"$stamp"
  # The unpacked source and the build tree are a few hundred MB in all; the downloaded package
  # (kept) unpacks again if the library is ever rebuilt.
  rm -rf "$CACHE/src/$name" "$CACHE/work/$name" "$CACHE/work/$name-native"
done
log "libraries in $PREFIX"
