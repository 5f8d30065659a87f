// norvexdb completion: the bash completion script, made from the program's own commands and
// options, so that it never falls behind them.
#include <cstdio>
#include <string>

#include "tools/norvexdb/command.h"

namespace {

// The values an option takes from a fixed list ("{M,U,V}" at the end of its type name), as
// words for compgen; empty for an option without such a list.
std::string FixedValues(const CLI::Option& option) {
    const std::string type = option.get_type_name();
    const size_t open = type.rfind('{');
    const size_t close = type.rfind('}');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return {};
    }
    std::string values = type.substr(open + 1, close - open - 1);
    for (char& c : values) {
        c = c == ',' ? ' ' : c;
    }
    return values;
}

// What the script knows of the options: every command's long option names, those that take a
// value, and a case arm per command and option that takes one, completing its value (options
// of the same name take different values in different commands).
struct OptionWords {
    std::string takingValue;
    std::string valueArms;
};

// The long option names of a command ("" for the program's own, which every command takes),
// noting those that take a value in words.
std::string LongOptions(const CLI::App& options, const std::string& command, OptionWords& words) {
    std::string names;
    for (const CLI::Option* option : options.get_options()) {
        for (const std::string& name : option->get_lnames()) {
            names += " --" + name;
            if (option->get_type_size() == 0) {
                continue;
            }
            words.takingValue += " --" + name;
            const std::string values = FixedValues(*option);
            const std::string reply = !values.empty() ? "compgen -W '" + values + "' -- \"$cur\""
                                      : option->get_type_name() == "FOLDER"
                                          ? "compgen -d -- \"$cur\""
                                          : "";
            const std::string pattern =
                command.empty() ? "*\" --" + name + "\"" : "\"" + command + " --" + name + "\"";
            words.valueArms += "        " + pattern + ") COMPREPLY=($(" +
                               (reply.empty() ? std::string("true") : reply) + ")); return ;;\n";
        }
    }
    return names;
}

std::string CompletionScript(const CLI::App& app) {
    OptionWords words;
    std::string commands;
    std::string commandArms;
    for (const CLI::App* command : app.get_subcommands({})) {
        commands += " " + command->get_name();
        commandArms += "        " + command->get_name() + ") words=\"" +
                       LongOptions(*command, command->get_name(), words) + "$global\" ;;\n";
    }
    // The program's own options last, so that a command's option of the same name comes first.
    const std::string globalNames = LongOptions(app, "", words);
    return "# bash completion for norvexdb; made by `norvexdb completion`.\n"
           "_norvexdb() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    local command= word words i=1 global=\"" +
           globalNames + "\" taking=\"" + words.takingValue +
           " \"\n"
           "    while [ $i -lt $COMP_CWORD ]; do\n"
           "        word=${COMP_WORDS[i]}\n"
           "        case $word in\n"
           "            -*) [[ $taking == *\" $word \"* ]] && i=$((i + 1)) ;;\n"
           "            *) [ -n \"$command\" ] || command=$word ;;\n"
           "        esac\n"
           "        i=$((i + 1))\n"
           "    done\n"
           "    case \"$command $prev\" in\n" +
           words.valueArms +
           "    esac\n"
           "    case $command in\n"
           "        '') words=\"" +
           commands.substr(1) + "$global\" ;;\n" + commandArms +
           "    esac\n"
           "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
           "}\n"
           "complete -F _norvexdb norvexdb\n";
}

}  // namespace

Command AddCompletionCommand(CLI::App& app) {
    CLI::App* command = app.add_subcommand(
        "completion",
        "Print the bash completion script of norvexdb (source it, or install it as "
        "share/bash-completion/completions/norvexdb).");
    return {command, DatabaseUse::none, nullptr, [&app](layout::Database*) {
                std::fputs(CompletionScript(app).c_str(), stdout);
                return 0;
            }};
}
