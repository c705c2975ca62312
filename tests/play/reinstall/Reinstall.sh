#!/bin/sh
# Plays $3/Named.play and then $3/Reinstalled.play with the play-tester $1 against one service,
# the program $2, the second on a new data folder that holds only the first's device secret.
set -e
playtest=$1 server=$2 scripts=$3 work=$4
rm -rf "$work" && mkdir -p "$work/first" "$work/second"
"$server" --data-dir "$work/service" --bind 127.0.0.1 --port 0 --relay-port 0 \
    >"$work/service.log" 2>&1 &
service=$!
trap 'kill $service' EXIT
for _ in $(seq 300); do
    grep -q "and the relay" "$work/service.log" && break
    kill -0 $service 2>/dev/null || { cat "$work/service.log"; exit 1; }
    sleep 0.1
done
port=$(sed -n 's/.*HTTPS on port \([0-9]*\).*/\1/p' "$work/service.log")
[ -n "$port" ] || { cat "$work/service.log"; exit 1; }
set -- --service "https://localhost:$port" --ca "$work/service/certificate.pem"
"$playtest" --data-dir "$work/first" "$@" "$scripts/Named.play"
cp "$work/first/device.secret" "$work/second/"
"$playtest" --data-dir "$work/second" "$@" "$scripts/Reinstalled.play"
