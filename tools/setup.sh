# Shared by ./play and ./check, which set $root to the project's folder.

# Prints the packages that the named sections of packages.txt list.
listed_packages() {
    awk -v wanted=" $* " '
        /^\[.*\]$/ { section = substr($0, 2, length($0) - 2); next }
        /^(#|$)/ { next }
        index(wanted, " " section " ") { print }' "$root/packages.txt"
}

# Installs whatever the named sections of packages.txt list and this machine lacks.
install_packages() {
    local packages missing=() as_root=()
    mapfile -t packages < <(listed_packages "$@")

    if ! command -v apt-get >/dev/null; then
        echo "This is not a Debian system. Zelkova needs the equivalents of: ${packages[*]}" >&2
        return
    fi

    local installed
    installed=$(dpkg-query -W -f '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p')
    for package in "${packages[@]}"; do
        grep -qxF "$package" <<<"$installed" || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    local install=(apt-get install -y --no-install-recommends "${missing[@]}")
    if [ "$(id -u)" -ne 0 ]; then
        # sudo asks for a password on the terminal, not on its error output.
        if ! command -v sudo >/dev/null || ! sudo -v 2>/dev/null; then
            echo "Zelkova needs packages that only root can install: run as root" \
                "'apt-get update && ${install[*]}'" >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    echo "Installing ${missing[*]}"
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}"
}
