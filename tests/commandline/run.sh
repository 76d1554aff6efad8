#!/bin/sh
# Runs a command as a person at a terminal with no display runs it (over SSH, in a package
# check): no X11 or Wayland display, no platform chosen for Qt. Prints what it printed; then
# each line that says something in Latin letters besides the program's path, its name, the
# names of options and what it quotes of its command line ("Latin: ..."); then its exit status
# ("exit N"), so that one expression checks the output and the status.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
output=$("$@" 2>&1)
status=$?
printf '%s\n' "$output"
printf '%s\n' "$output" | while IFS= read -r line; do
    said=$(printf '%s\n' "$line" | sed -e 's|[^ ]*/velbomat||g' -e 's/Velbomat//g' -e 's/„[^“]*“//g' -e 's/--*[A-Za-z?][A-Za-z-]*//g')
    case $said in
    *[A-Za-z]*) printf 'Latin: %s\n' "$line" ;;
    esac
done
echo "exit $status"
