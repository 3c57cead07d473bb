# Shared settings of the build and test scripts (sourced, not run).
THUDMOR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
THUDMOR_BUILD_DIR="${THUDMOR_BUILD_DIR:-$THUDMOR_ROOT/build}"
THUDMOR_JOBS="${THUDMOR_JOBS:-$(nproc)}"

# ccache keeps warm rebuilds of JUCE to seconds; __DATE__/__TIME__ in JUCE must not defeat it.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-time_macros}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$THUDMOR_ROOT}"

thudmor_configure() {
    cmake -S "$THUDMOR_ROOT" -B "$THUDMOR_BUILD_DIR" -DCMAKE_BUILD_TYPE=Release "$@"
}

# What the build makes for installing, beside the plug-in's own artefacts (CMakeLists.txt).
THUDMOR_ARTEFACTS_DIR="$THUDMOR_BUILD_DIR/Thudmor_artefacts/Release"
THUDMOR_HOST_PRESETS_DIR="$THUDMOR_BUILD_DIR/host-presets"
THUDMOR_ICONS_DIR="$THUDMOR_BUILD_DIR/icons"
# Factory content the build generates, laid out like factory/ and installed over it.
THUDMOR_GENERATED_FACTORY_DIR="$THUDMOR_BUILD_DIR/factory"

# The installs share these: scripts/install.sh for the current user (factory content for every
# user), scripts/package-deb.sh into the package's folder tree. Each takes the destination
# first; any further arguments prefix every command (sudo for a system folder).

# The factory content (a Vellmark/Thudmor folder): the repository's factory/ folder, then what
# the build generated for it. What the plug-in reads from there is replaced as a whole, so
# nothing stale stays behind.
thudmor_install_factory_content() { # destination [prefix...]
    local destination="$1"
    shift
    # The manual's page shows the pictures the build draws of the editor: without them it
    # would show empty frames.
    if ! compgen -G "$THUDMOR_GENERATED_FACTORY_DIR/Manual/*.png" > /dev/null; then
        echo "no manual pictures in $THUDMOR_GENERATED_FACTORY_DIR/Manual (build the target manual-pictures)" >&2
        return 1
    fi
    "$@" mkdir -p "$destination"
    "$@" rm -rf "$destination/Presets" "$destination/Samples" "$destination/additional" "$destination/Manual"
    "$@" cp -R "$THUDMOR_ROOT/factory/." "$destination/"
    "$@" cp -R "$THUDMOR_GENERATED_FACTORY_DIR/." "$destination/"
    "$@" chmod -R u+rwX,go+rX,go-w "$destination"
}

# The factory presets for the hosts' own preset lists: the VST3 preset files into
# <vst3-presets-root>/Vellmark/Thud Mor (directly: hosts do not look into sub-folders), the
# LV2 preset bundle into the LV2 folder. User presets a host saved beside them stay.
thudmor_install_host_presets() { # vst3-presets-root lv2-folder [prefix...]
    local vst3_folder="$1/Vellmark/Thud Mor" lv2_folder="$2"
    shift 2
    "$@" mkdir -p "$vst3_folder" "$lv2_folder"
    "$@" cp "$THUDMOR_HOST_PRESETS_DIR/vst3/"*.vstpreset "$vst3_folder/"
    "$@" rm -rf "$lv2_folder/Thud Mor Presets.lv2"
    "$@" cp -R "$THUDMOR_HOST_PRESETS_DIR/lv2/Thud Mor Presets.lv2" "$lv2_folder/"
}

# The standalone app's desktop entry and icons below a data folder (applications/ and
# icons/hicolor/), the entry starting the given command.
thudmor_install_desktop_entry() { # data-folder command
    local data="$1" command="$2" line icon size
    mkdir -p "$data/applications"
    # A command with characters the desktop entry format reserves is quoted, as it asks.
    if [[ "$command" =~ [^A-Za-z0-9_./+-] ]]; then
        command="\"$(printf '%s' "$command" | sed -e 's/\\/\\\\\\\\/g' -e 's/["`$]/\\\\&/g')\""
    fi
    while IFS= read -r line; do
        if [[ "$line" == Exec=* ]]; then
            line="Exec=$command"
        fi
        printf '%s\n' "$line"
    done < "$THUDMOR_ROOT/resources/desktop/thudmor.desktop" > "$data/applications/thudmor.desktop"
    chmod 644 "$data/applications/thudmor.desktop"
    for icon in "$THUDMOR_ICONS_DIR"/*/apps/thudmor.png; do
        [[ -f "$icon" ]] || continue
        size="$(basename "$(dirname "$(dirname "$icon")")")"
        install -D -m 644 "$icon" "$data/icons/hicolor/$size/apps/thudmor.png"
    done
}
