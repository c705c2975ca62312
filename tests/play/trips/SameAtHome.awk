# Compares the first and the last census of a play-tester's figures: every count must be the same,
# since each was taken at the same place of a trip that should leave nothing behind. Megabytes are
# left out, as the allocator and the scratch buffers settle over the first trips.
BEGIN { FS = "[\":, ]+" }
/^  "censuses": \[$/ { inside = 1; next }
inside && /^  \]/ { inside = 0 }
inside && /^    \{$/ { ++count }
inside && NF >= 3 && $2 !~ /_mb$/ {
    if (count == 1) { first[$2] = $3; names[++named] = $2 }
    last[$2] = $3
}
END {
    if (count < 2) { print "fewer than two censuses"; exit 1 }
    for (index_ = 1; index_ <= named; ++index_) {
        name = names[index_]
        if (first[name] != last[name]) {
            printf "%s: %s after the first trip, %s after the last\n", name, first[name], last[name]
            differs = 1
        }
    }
    exit differs
}
