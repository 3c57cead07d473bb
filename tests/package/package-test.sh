#!/usr/bin/env bash
# The Debian package, built from the build folder's artefacts and unpacked as dpkg installs it:
# its fields and layout, its render tool playing a factory preset from the unpacked tree with
# the unpacked factory content, and lintian's verdict.
#
#   THUDMOR_BUILD_DIR=build tests/package/package-test.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
problems=()
problem() { problems+=("$*"); }

"$THUDMOR_ROOT/scripts/package-deb.sh" --prebuilt "$scratch/out"
version="$(sed -n 's/^project(Thudmor VERSION \([0-9.]*\).*/\1/p' "$THUDMOR_ROOT/CMakeLists.txt")"
deb="$scratch/out/thudmor_${version}_amd64.deb"
[[ -f "$deb" ]] || { echo "FAILED: no $deb"; exit 1; }
[[ -z "$(find "$scratch/out" -mindepth 1 ! -path "$deb")" ]] || problem "packaging left files beside the package"

# --- fields ------------------------------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == thudmor ]] || problem "Package is $(field Package)"
[[ "$(field Version)" == "$version" ]] || problem "Version is $(field Version), not $version"
[[ "$(field Architecture)" == amd64 ]] || problem "Architecture is $(field Architecture)"
depends="$(field Depends)"
for library in libc6 libstdc++6 libfreetype6 libflac12 libasound2; do
    [[ "$depends" == *"$library "* || "$depends" == *"$library," || "$depends" == *"$library" ]] ||
        problem "Depends lacks $library: $depends"
done

# --- layout ------------------------------------------------------------------------------------
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
[[ "$(ls "$root")" == usr ]] || problem "the package installs outside /usr: $(ls "$root" | tr '\n' ' ')"

executables=(usr/bin/thudmor usr/bin/thudmor-render usr/bin/thudmor-pack)
files=(
    "usr/lib/vst3/Thud Mor.vst3/Contents/x86_64-linux/Thud Mor.so"
    "usr/lib/lv2/Thud Mor.lv2/libThud Mor.so"
    "usr/lib/lv2/Thud Mor.lv2/manifest.ttl"
    "usr/lib/lv2/Thud Mor Presets.lv2/manifest.ttl"
    "usr/lib/lv2/Thud Mor Presets.lv2/presets.ttl"
    usr/share/Vellmark/Thudmor/Manual/index.html
    usr/share/applications/thudmor.desktop
    usr/share/man/man1/thudmor.1.gz
    usr/share/man/man1/thudmor-render.1.gz
    usr/share/man/man1/thudmor-pack.1.gz
    usr/share/doc/thudmor/copyright
    usr/share/doc/thudmor/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
    files+=("usr/share/icons/hicolor/${size}x${size}/apps/thudmor.png")
done
for file in "${executables[@]}"; do
    [[ -f "$root/$file" && -x "$root/$file" ]] || problem "$file is missing or not executable"
done
for file in "${files[@]}"; do
    [[ -f "$root/$file" && ! -x "$root/$file" ]] || problem "$file is missing or executable"
done
if unresolved="$(cd "$root" && ldd usr/bin/* usr/lib/vst3/*/Contents/*/*.so usr/lib/lv2/*/*.so | grep 'not found')"; then
    problem "unresolved libraries: $unresolved"
fi

# The factory content is the repository's, file for file, with what the build generated for it
# (the manual's pictures of the editor).
for source in "$THUDMOR_ROOT/factory" "$THUDMOR_BUILD_DIR/factory"; do
    [[ -d "$source" ]] || problem "no factory content in $source"
    while IFS= read -r -d '' file; do
        relative="${file#"$source/"}"
        cmp -s "$file" "$root/usr/share/Vellmark/Thudmor/$relative" || problem "factory file $relative differs or is missing"
    done < <(find "$source" -type f -print0)
done

# One host preset per factory main preset, named as the hosts' lists show it.
vst3_presets="$root/usr/share/vst3/presets/Vellmark/Thud Mor"
main="$THUDMOR_ROOT/factory/Presets/main"
presets=0
while IFS= read -r -d '' preset; do
    label="${preset#"$main/"}"
    label="${label//.preset\//\/}"
    label="${label%.preset}"
    label="${label//\// - }"
    presets=$((presets + 1))
    [[ -f "$vst3_presets/$label.vstpreset" ]] || problem "no VST3 preset $label.vstpreset"
    grep -qF "rdfs:label \"$label\"" "$root/usr/lib/lv2/Thud Mor Presets.lv2/manifest.ttl" ||
        problem "no LV2 preset labelled $label"
done < <(find "$main" -type f -name '*.preset' -print0)
[[ "$(find "$vst3_presets" -type f | wc -l)" -eq "$presets" ]] || problem "other files among the VST3 presets"

desktop-file-validate "$root/usr/share/applications/thudmor.desktop" || problem "the desktop entry is not valid"

# --- the unpacked tools with the unpacked factory content ----------------------------------
home="$scratch/home"
mkdir -p "$home"
packaged() {
    env HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
        XDG_DATA_DIRS="$root/usr/share" "$@"
}
if packaged "$root/usr/bin/thudmor-render" Techno/Rumble --bits 32 -o "$scratch/packaged.wav"; then
    env HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
        "$THUDMOR_BUILD_DIR/tools/thudmor-render" Techno/Rumble --bits 32 --factory-dir "$THUDMOR_ROOT/factory" \
        -o "$scratch/built.wav"
    cmp -s "$scratch/packaged.wav" "$scratch/built.wav" ||
        problem "the packaged thudmor-render plays another kick than the built one"
else
    problem "the packaged thudmor-render failed"
fi
packaged "$root/usr/bin/thudmor-pack" --help > /dev/null || problem "the packaged thudmor-pack --help failed"

# --- lintian -----------------------------------------------------------------------------------
if ! lintian --fail-on error "$deb"; then
    problem "lintian reports errors"
fi

if [[ ${#problems[@]} -gt 0 ]]; then
    printf 'FAILED: %s\n' "${problems[@]}"
    exit 1
fi
echo "package $deb: layout, tools and lintian as expected"
