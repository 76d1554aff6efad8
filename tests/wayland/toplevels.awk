# Reads weston's protocol log (the "proto" log scope) and prints one line for each xdg_toplevel
# that a client made, in the order they were made:
#
#   shown<TAB>app id<TAB>title
#
# shown is 1 once the compositor put the window's surface on an output (wl_surface.enter), 0
# otherwise. Object ids are per client and are reused after a destroy, so every id is looked up
# together with its client.

# The text between the first '("' and the last '")' of a request with one string argument.
function string_argument(message,    start, text) {
    start = index(message, "(\"")
    text = substr(message, start + 2)
    sub(/"\)$/, "", text)
    return text
}

# The number after the first "<interface>@" in text.
function object_id(text, interface,    start) {
    start = index(text, interface "@")
    if (start == 0)
        return ""
    text = substr(text, start + length(interface) + 1)
    sub(/[^0-9].*$/, "", text)
    return text
}

/\[proto\] client / {
    message = $0
    sub(/^.*\[proto\] client /, "", message)
    client = message
    sub(/ .*$/, "", client)
    sub(/^[^ ]+ /, "", message)
    direction = substr(message, 1, 2)
    message = substr(message, 4)

    if (direction == "rq" && message ~ /^xdg_wm_base@[0-9]+\.get_xdg_surface\(/) {
        # get_xdg_surface(new id xdg_surface@A, wl_surface@B)
        surface_of[client, object_id(message, "xdg_surface")] = object_id(message, "wl_surface")
    } else if (direction == "rq" && message ~ /^xdg_surface@[0-9]+\.get_toplevel\(/) {
        count++
        toplevel_of[client, object_id(message, "xdg_toplevel")] = count
        surface = surface_of[client, object_id(message, "xdg_surface")]
        toplevel_on_surface[client, surface] = count
        shown[count] = 0
    } else if (direction == "rq" && message ~ /^xdg_toplevel@[0-9]+\.set_title\("/) {
        title[toplevel_of[client, object_id(message, "xdg_toplevel")]] = string_argument(message)
    } else if (direction == "rq" && message ~ /^xdg_toplevel@[0-9]+\.set_app_id\("/) {
        app_id[toplevel_of[client, object_id(message, "xdg_toplevel")]] = string_argument(message)
    } else if (direction == "rq" && message ~ /^xdg_toplevel@[0-9]+\.destroy\(/) {
        delete toplevel_of[client, object_id(message, "xdg_toplevel")]
    } else if (direction == "rq" && message ~ /^wl_surface@[0-9]+\.destroy\(/) {
        delete toplevel_on_surface[client, object_id(message, "wl_surface")]
    } else if (direction == "ev" && message ~ /^wl_surface@[0-9]+\.enter\(/) {
        key = client SUBSEP object_id(message, "wl_surface")
        if (key in toplevel_on_surface)
            shown[toplevel_on_surface[key]] = 1
    }
}

END {
    for (i = 1; i <= count; i++)
        printf "%d\t%s\t%s\n", shown[i], app_id[i], title[i]
}
