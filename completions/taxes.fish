# fish completion for taxes: its modes, each mode's options, and the values
# of the options that take one (files where a file is taken).

set -l modes compute compare report columns corporate estate estate-plan
set -l program "not __fish_seen_subcommand_from $modes"
set -l laws 'early-1993\t"as known in March 1993 (the default)"' 'enacted\t"as enacted in August 1993"'

complete -c taxes -f

complete -c taxes -n $program -a compute -d 'Compute 1993 returns from a CSV file'
complete -c taxes -n $program -a compare -d 'Compute 1993 returns under the early law and as enacted, side by side'
complete -c taxes -n $program -a report -d 'Print the detailed report of each return of a CSV file'
complete -c taxes -n $program -a columns -d 'List every input and output column'
complete -c taxes -n $program -a corporate -d 'Print the corporate income tax'
complete -c taxes -n $program -a estate -d 'Print the estate tax'
complete -c taxes -n $program -a estate-plan -d 'Compare the estate tax without and with a bypass trust'

# The program itself.
complete -c taxes -n $program -s h -l help -d 'List the modes and options'
complete -c taxes -n $program -l version -d 'Print the version and the laws'
complete -c taxes -n $program -l drive -x -d 'Map drive letter X to directory DIR (X=DIR)' \
    -a '(string match -qr "^[A-Za-z]=" -- (commandline -ct); and __fish_complete_directories (string sub -s 3 -- (commandline -ct)) | string replace -r "^" (string sub -l 2 -- (commandline -ct)); or printf "%s=\n" A B C D E F G H I J K L M N O P Q R S T U V W X Y Z)'
complete -c taxes -n $program -l keys -r -F -d 'Run headless from the key script FILE (- for standard input)'
complete -c taxes -n $program -l attrs -d 'With --keys: add the attribute bytes to every screen dump'
complete -c taxes -n $program -l colour -d 'Colour, whatever the start-up files decide'
complete -c taxes -n $program -l color -d 'Colour, whatever the start-up files decide'
complete -c taxes -n $program -l mono -d 'Monochrome, whatever the start-up files decide'
complete -c taxes -n $program -l shaded -d 'A shaded background'
complete -c taxes -n $program -l plain -d 'A plain background'
complete -c taxes -n $program -l bell -x -a 'audible visual off' -d 'How a tone sounds'
complete -c taxes -n $program -l return -r -F -d 'Keep the return in FILE'
complete -c taxes -n $program -l row -x -d 'With --return: open the row ID of a batch file'
complete -c taxes -n $program -l law -x -a "$laws" -d 'The 1993 law to compute by'

# Every mode's help, and --law where a mode computes.
complete -c taxes -n "__fish_seen_subcommand_from $modes" -s h -l help -d "List the mode's options"
complete -c taxes -n '__fish_seen_subcommand_from compute report corporate estate estate-plan' -l law -x -a "$laws" \
    -d 'The 1993 law to compute by'

# compute, compare and report: the CSV file of returns.
complete -c taxes -n '__fish_seen_subcommand_from compute compare report' -F
complete -c taxes -n '__fish_seen_subcommand_from compute compare report' -l jobs -x \
    -a '(seq 0 (nproc 2>/dev/null; or echo 1))' -d 'Compute on N threads (0: one per core)'
complete -c taxes -n '__fish_seen_subcommand_from compute compare' -l marginal -x \
    -d 'Add the marginal rate of the net tax on an amount column (COLUMN[:DELTA])'
complete -c taxes -n '__fish_seen_subcommand_from compute' -l header -x -a 'codes labels' \
    -d 'Name the result columns by code or by short name'
complete -c taxes -n '__fish_seen_subcommand_from compare' -l table -d 'Print the totals by AGI class instead of the rows'
complete -c taxes -n '__fish_seen_subcommand_from compare' -l csv -d 'With --table: the table as CSV'

complete -c taxes -n '__fish_seen_subcommand_from corporate' -l personal-service -d 'A personal service corporation'
complete -c taxes -n '__fish_seen_subcommand_from estate' -l year -x -d 'Year of death (default 1993)'

complete -c taxes -n '__fish_seen_subcommand_from estate-plan' -l spouse1 -x -d 'Net worth of spouse 1 (the first to die)'
complete -c taxes -n '__fish_seen_subcommand_from estate-plan' -l spouse2 -x -d 'Net worth of spouse 2'
complete -c taxes -n '__fish_seen_subcommand_from estate-plan' -l first-death -x -a '(seq 1993 2015)' -d 'Year of the first death'
complete -c taxes -n '__fish_seen_subcommand_from estate-plan' -l second-death -x -a '(seq 1993 2015)' -d 'Year of the second death'
complete -c taxes -n '__fish_seen_subcommand_from estate-plan' -l growth -x -d 'Yearly growth in whole percent (default 6)'
