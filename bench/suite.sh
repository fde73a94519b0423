#!/usr/bin/env bash
# The benchmark suite: generates the scalable models of models.py into
# build/bench/models and checks, for each size, the property that holds (a
# search of the whole reachable space) and the one that fails, with the
# compact and the full representation, printing one line per run
# (bench_check's columns); then loads one-template models of growing size
# (bench_loading's columns), and the same models whole and cut short
# (bench_read_failure's columns). BIG=1 runs the large sizes instead of those
# that take seconds; a run longer than BENCH_TIMEOUT seconds (default 600) is
# stopped and shown as "timeout". Timing figures are for comparison over
# time, never asserted.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/bench
check=$build/bench/bench_check
loading=$build/bench/bench_loading
read_failure=$build/bench/bench_read_failure
models=$build/models
mkdir -p "$models"

if [ -n "${BIG:-}" ]; then
  sizes="fischer:8 fischer:10 csma:10 csma:12 train_gate:7 token_ring:12 philosophers:10"
  locations="16000 64000"
else
  sizes="fischer:6 csma:10 train_gate:5 token_ring:8 philosophers:7"
  locations="4000 16000"
fi

"$check" --header
for entry in $sizes; do
  model=${entry%%:*}
  n=${entry##*:}
  file=$models/$model-$n.xml
  python3 "$root/bench/models.py" "$model" "$n" > "$file"
  while read -r expected property; do
    for representation in 1 0; do
      status=0
      timeout "${BENCH_TIMEOUT:-600}" "$check" --label "$expected" "$file" "$property" \
        "$representation" || status=$?
      if [ "$status" -eq 124 ]; then
        printf '%-22s %-10s %-22s %-8s\n' "$(basename "$file")" "$expected" \
          "representation $representation" timeout
      fi
    done
  done < <(python3 "$root/bench/models.py" "$model" "$n" --properties)
done

"$loading" --header
for n in $locations; do
  "$loading" "$n"
done

"$read_failure" --header
for n in $locations; do
  for permille in 1000 999; do
    "$read_failure" "$n" "$permille"
  done
done
