# Sourced by .ci/run: `stage NAME COMMAND...` runs a command as a named stage and keeps its time; the
# table of stage times is printed when the run ends, failed or not, so that a slow stage shows.
stage_names=()
stage_seconds=()
stage_started=$SECONDS

stage() {
  local name=$1 start=$SECONDS
  shift
  echo "==== stage: $name"
  stage_names+=("$name")
  stage_seconds+=("")
  "$@"
  stage_seconds[-1]=$((SECONDS - start))
}

stage_report() {
  local status=$? i seconds
  echo "==== stage times"
  for i in "${!stage_names[@]}"; do
    seconds=${stage_seconds[$i]}
    if [ -z "$seconds" ]; then
      printf '%-36s failed\n' "${stage_names[$i]}"
    else
      printf '%-36s %3d min %02d s\n' "${stage_names[$i]}" $((seconds / 60)) $((seconds % 60))
    fi
  done
  seconds=$((SECONDS - stage_started))
  printf '%-36s %3d min %02d s on %d cores\n' "total" $((seconds / 60)) $((seconds % 60)) "$(nproc)"
  return $status
}
trap stage_report EXIT
