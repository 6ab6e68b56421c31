# fish completion for velmora-tag, read from its --help as the bash one is: commands first, then the
# options of the command given, genre and rating names for their options, placeholders in
# patterns, files everywhere else and after "--"; after help, a command.

function __velmora_tag_commands
    velmora-tag --help 2>/dev/null | awk '/^Commands:/ { on = 1; next } /^$/ { on = 0 } on && /^  [a-z]/ { print $1 }'
end

function __velmora_tag_usage
    velmora-tag $argv[1] --help 2>/dev/null | awk '/^Options:/ { on = 1; next } /^$/ { on = 0 } on'
end

function __velmora_tag_placeholders
    velmora-tag set --help 2>/dev/null | grep -oE '\{[a-z_]+\}' | sort -u
end

# The files and folders whose names start with $argv[1], even one that starts with "-".
function __velmora_tag_files
    for path in $argv[1]*
        test -d $path; and echo $path/; or echo $path
    end
end

# What the word being typed may become.
function __velmora_tag_complete
    set -l words (commandline -opc)
    set -l cur (commandline -ct)
    if test (count $words) -eq 1
        __velmora_tag_commands
        printf '%s\n' help --help --version
        return
    end
    set -l command $words[2]
    if test $command = help
        test (count $words) -eq 2; and __velmora_tag_commands
        return
    end
    if contains -- -- $words[3..-1]
        __velmora_tag_files $cur
        return
    end
    set -l prev $words[-1]
    set -l given ''
    # "--genre=Dr": the value after the option's name.
    if string match -qr -- '^--[^=]+=' $cur
        set prev (string replace -r -- '=.*' '' $cur)
        set given $prev=
    end
    switch $prev
        case --genre -g
            printf "$given%s\n" (velmora-tag genres 2>/dev/null | awk '{print $2}')
            return
        case --rating -r
            printf "$given%s\n" (velmora-tag ratings 2>/dev/null | awk '{print $2}')
            return
        case --from-name
            printf "$given%s\n" (__velmora_tag_placeholders)
            return
        case --files0-from
            printf "$given%s\n" (__velmora_tag_files (string replace -- "$given" '' $cur))
            return
        case --jobs -j
            printf "$given%s\n" 1 2 4 8 (nproc 2>/dev/null)
            return
        case --code-page
            printf "$given%s\n" 874 932 936 949 950 1250 1251 1252 1253 1254 1255 1256 1257 1258
            return
    end
    # Any other option that takes a value takes text of the user's own.
    if string match -q -- '-*' $prev; and __velmora_tag_usage $command | grep -qE -- "(^|[ ,])$prev(, --[-a-z0-9]+)? [A-Z]"
        return
    end
    test -n "$given"; and return
    if string match -q -- '-*' $cur
        __velmora_tag_usage $command | grep -oE -- '(^|[ ,])--[a-z][-a-z0-9]*' | tr -d ' ,'
        return
    end
    if test $command = rename; and string match -q -- '{*' $cur
        __velmora_tag_placeholders
        return
    end
    __velmora_tag_files $cur
end

complete -c velmora-tag -f -a '(__velmora_tag_complete)'
