#!/bin/sh
# Packs forty copies of the scenario in $2, named "Dune 01" to "Dune 40", into the data folder $3.
set -e
pack=$1 sample=$2 data=$3
rm -rf "$data" && mkdir -p "$data/scenarios" "$data/sources"
for number in $(seq -w 1 40); do
    folder="$data/sources/Dune$number"
    mkdir -p "$folder"
    cp "$sample/terrain.json" "$folder/"
    sed "s/Dune NN/Dune $number/" "$sample/scene.json" > "$folder/scene.json"
    report=$("$pack" "$folder" --output "$data/scenarios/Dune$number.scenario" 2>&1) ||
        { echo "$report"; exit 1; }
done
