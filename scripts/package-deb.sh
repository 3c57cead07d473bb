#!/usr/bin/env bash
# Builds the Debian package build/thudmor_<version>_amd64.deb, which installs Thudmor for every
# user: the VST3 in /usr/lib/vst3, the LV2 in /usr/lib/lv2, thudmor (the standalone app),
# thudmor-render and thudmor-pack in /usr/bin, the factory content in
# /usr/share/Vellmark/Thudmor, the factory presets for the hosts' own preset lists, the app's
# desktop entry and icons, man pages, copyright and changelog. Its dependencies are computed
# from the binaries.
#
#   scripts/package-deb.sh                      install the Debian packages the build needs,
#                                               build (Release) and package: from a fresh clone
#   scripts/package-deb.sh --prebuilt [FOLDER]  package what the build folder already holds,
#                                               into FOLDER (default: the build folder)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

output_dir="$THUDMOR_BUILD_DIR"
case "${1:-}" in
    "")
        "$THUDMOR_ROOT/scripts/install-deps.sh"
        thudmor_configure
        cmake --build "$THUDMOR_BUILD_DIR" -j "$THUDMOR_JOBS" --target Thudmor_VST3 Thudmor_LV2 \
            Thudmor_Standalone thudmor-render thudmor-pack thudmor_host_presets thudmor_icons manual-pictures
        ;;
    --prebuilt)
        output_dir="${2:-$THUDMOR_BUILD_DIR}"
        ;;
    *)
        echo "usage: scripts/package-deb.sh [--prebuilt [OUTPUT_FOLDER]]" >&2
        exit 2
        ;;
esac

fail() {
    echo "package-deb: $*" >&2
    exit 1
}

version="$(sed -n 's/^project(Thudmor VERSION \([0-9.]*\).*/\1/p' "$THUDMOR_ROOT/CMakeLists.txt")"
changelog="$THUDMOR_ROOT/resources/debian/changelog"
[[ "$(dpkg-parsechangelog -l "$changelog" -S Version)" == "$version" ]] ||
    fail "the newest entry of $changelog is not version $version"
architecture="$(dpkg --print-architecture)"

standalone="$THUDMOR_ARTEFACTS_DIR/Standalone/Thud Mor"
for needed in "$THUDMOR_ARTEFACTS_DIR/VST3/Thud Mor.vst3" "$THUDMOR_ARTEFACTS_DIR/LV2/Thud Mor.lv2" "$standalone" \
    "$THUDMOR_BUILD_DIR/tools/thudmor-render" "$THUDMOR_BUILD_DIR/tools/thudmor-pack" \
    "$THUDMOR_HOST_PRESETS_DIR/made" "$THUDMOR_ICONS_DIR/made"; do
    [[ -e "$needed" ]] || fail "$needed is missing: build first (or run without --prebuilt)"
done

mkdir -p "$output_dir"
work="$(mktemp -d "$output_dir/.package-deb.XXXXXX")"
trap 'rm -rf "$work"' EXIT
root="$work/debian/thudmor"

# The folder tree the package installs.
mkdir -p "$root/usr/lib/vst3" "$root/usr/lib/lv2" "$root/usr/bin"
cp -R "$THUDMOR_ARTEFACTS_DIR/VST3/Thud Mor.vst3" "$root/usr/lib/vst3/"
cp -R "$THUDMOR_ARTEFACTS_DIR/LV2/Thud Mor.lv2" "$root/usr/lib/lv2/"
install -m 755 "$standalone" "$root/usr/bin/thudmor"
install -m 755 "$THUDMOR_BUILD_DIR/tools/thudmor-render" "$THUDMOR_BUILD_DIR/tools/thudmor-pack" "$root/usr/bin/"
thudmor_install_factory_content "$root/usr/share/Vellmark/Thudmor"
thudmor_install_host_presets "$root/usr/share/vst3/presets" "$root/usr/lib/lv2"
thudmor_install_desktop_entry "$root/usr/share" thudmor

mkdir -p "$root/usr/share/man/man1" "$root/usr/share/doc/thudmor"
for page in "$THUDMOR_ROOT"/resources/man/*.1; do
    gzip -9nc "$page" > "$root/usr/share/man/man1/$(basename "$page").gz"
done
cp "$THUDMOR_ROOT/resources/debian/copyright" "$root/usr/share/doc/thudmor/copyright"
gzip -9nc "$changelog" > "$root/usr/share/doc/thudmor/changelog.gz"

# Binaries without their debugging symbols, as Debian ships them; files readable by all.
mapfile -t binaries < <(find "$root/usr/bin" "$root/usr/lib" -type f \( -path "$root/usr/bin/*" -o -name '*.so' \))
strip --strip-unneeded --remove-section=.comment --remove-section=.note "${binaries[@]}"
find "$root" -type d -exec chmod 755 {} +
find "$root" -type f -exec chmod 644 {} +
chmod 755 "$root"/usr/bin/*

# The dependencies: the packages of the shared libraries the binaries link.
mkdir -p "$root/DEBIAN"
printf 'Source: thudmor\n\nPackage: thudmor\nArchitecture: %s\n' "$architecture" > "$work/debian/control"
depends="$(cd "$work" && dpkg-shlibdeps -O --warnings=1 "${binaries[@]#"$work/"}" | sed -n 's/^shlibs:Depends=//p')"
[[ -n "$depends" ]] || fail "dpkg-shlibdeps found no dependencies"
# Programs, which dpkg-shlibdeps cannot see: the app opens the manual and folders through the
# desktop's opener, falling back on sensible-browser.
depends="$depends, sensible-utils"

{
    echo "Package: thudmor"
    echo "Version: $version"
    echo "Architecture: $architecture"
    echo "Maintainer: Vellmark <thudmor@vellmark.audio>"
    echo "Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)"
    echo "Depends: $depends"
    echo "Recommends: xdg-utils"
    echo "Section: sound"
    echo "Priority: optional"
    echo "Homepage: http://vellmark.audio"
    echo "Description: $(cat "$THUDMOR_ROOT/resources/debian/description")"
} > "$root/DEBIAN/control"
(cd "$root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) > "$root/DEBIAN/md5sums"
chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

package="$output_dir/thudmor_${version}_${architecture}.deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$package.partial" > /dev/null
mv "$package.partial" "$package"
echo "Built $package"
