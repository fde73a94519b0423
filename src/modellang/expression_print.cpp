// Precedences and the printed form of expressions.
#include <stdexcept>

#include "modellang/expression.h"

namespace KESTO {

namespace {

// -2 marks a kind without precedence.
int32_t precedenceOf(int32_t kind) {
    // Higher numbers bind tighter, with atoms at 110. Assignments form a numeric range, so the
    // default case checks them; every other kind, CONTROL included, throws.
    switch (kind) {
        case IDENTIFIER:
        case CONSTANT:
        case DEADLOCK:
        case FUNCALL:
            return 110;
        case RATE:
        case ARRAY:
        case POSTINCREMENT:
        case PREINCREMENT:
        case POSTDECREMENT:
        case PREDECREMENT:
        case DOT:
            return 100;
        case NOT:
        case UNARY_MINUS:
            return 90;
        case MULT:
        case DIV:
        case MOD:
            return 80;
        case PLUS:
        case MINUS:
            return 70;
        case BIT_LSHIFT:
        case BIT_RSHIFT:
            return 60;
        case MIN:
        case MAX:
            return 55;
        case LT:
        case LE:
        case GE:
        case GT:
            return 50;
        case EQ:
        case NEQ:
            return 40;
        case BIT_AND:
            return 37;
        case BIT_XOR:
            return 35;
        case BIT_OR:
            return 30;
        case AND:
            return 25;
        case OR:
            return 20;
        case INLINEIF:
            return 15;
        case FORALL:
        case EXISTS:
            return 8;
        case A_UNTIL:
        case A_WEAKUNTIL:
            return 7;
        case EF:
        case EG:
        case AF:
        case AG:
            return 6;
        case LEADSTO:
            return 5;
        case COMMA:
            return 4;
        case SYNC:
            return 0;
        case LIST:
            return -1;
        default:
            // 10 sits below inline if (15) and above comma (4), so an assignment inside a
            // condition gets parentheses, while one inside a comma list does not.
            if (isAssignment(kind)) return 10;
            throw std::runtime_error("Strange expression");
    }
}

// The default case yields ">>=", which is right only for ASSRSHIFT. The printer calls this only
// for kinds isBinary accepts, and each of those other than ASSRSHIFT has its own case.
const char* binaryOperator(int32_t kind, bool oldAssign) {
    switch (kind) {
        case PLUS:
            return " + ";
        case MINUS:
            return " - ";
        case MULT:
            return " * ";
        case DIV:
            return " / ";
        case MOD:
            return " % ";
        case BIT_AND:
            return " & ";
        case BIT_OR:
            return " | ";
        case BIT_XOR:
            return " ^ ";
        case BIT_LSHIFT:
            return " << ";
        case BIT_RSHIFT:
            return " >> ";
        case AND:
            return " && ";
        case OR:
            return " || ";
        case MIN:
            return " <? ";
        case MAX:
            return " >? ";
        case LT:
            return " < ";
        case LE:
            return " <= ";
        case EQ:
            return " == ";
        case NEQ:
            return " != ";
        case GE:
            return " >= ";
        case GT:
            return " > ";
        case ASSIGN:
            return oldAssign ? " := " : " = ";
        case ASSPLUS:
            return " += ";
        case ASSMINUS:
            return " -= ";
        case ASSDIV:
            return " /= ";
        case ASSMOD:
            return " %= ";
        case ASSMULT:
            return " *= ";
        case ASSAND:
            return " &= ";
        case ASSOR:
            return " |= ";
        case ASSXOR:
            return " ^= ";
        case ASSLSHIFT:
            return " <<= ";
        default:
            return " >>= ";
    }
}

bool isBinary(int32_t kind) {
    return isBinaryArithmetic(kind) || isComparison(kind) || isAssignment(kind);
}

class Printer {
public:
    explicit Printer(bool oldAssign) : oldAssign(oldAssign) {}

    // Appends to `out`. The kind's precedence is looked up before anything is written, so a kind
    // without one throws at once. Binary forms wrap the left operand only when it binds less
    // tightly, and the right also when it binds equally, which prints left-associative text: `(a -
    // b) - c` prints `a - b - c`, while `a - (b - c)` keeps its parentheses.
    void print(const expression_t& e) {
        if (e.empty()) return;
        const int32_t kind = e.getKind();
        const int32_t h = precedenceOf(kind);
        if (isBinary(kind)) {
            wrapped(e[0], h, false);
            out += binaryOperator(kind, oldAssign);
            wrapped(e[1], h, true);
            return;
        }
        switch (kind) {
            case RATE:
                print(e[0]);
                out += '\'';
                break;
            case NOT:
            case UNARY_MINUS:
            case PREINCREMENT:
            case PREDECREMENT:
                // The operand is wrapped only when it binds less tightly than the prefix, so `-(a
                // + b)` keeps its parentheses and `-a[i]` has none.
                out += kind == NOT            ? "!"
                       : kind == UNARY_MINUS  ? "-"
                       : kind == PREINCREMENT ? "++"
                                              : "--";
                wrapped(e[0], h, false);
                break;
            case POSTINCREMENT:
            case POSTDECREMENT:
                wrapped(e[0], h, false);
                out += kind == POSTINCREMENT ? "++" : "--";
                break;
            case FORALL:
            case EXISTS: {
                // Sub-expression 0 is the bound identifier; its name and type are printed as
                // `forall (i:T) ` and the body follows unwrapped.
                symbol_t bound = e[0].getSymbol();
                out += kind == FORALL ? "forall (" : "exists (";
                out += bound.getName();
                out += ':';
                out += bound.getType().toString();
                out += ") ";
                print(e[1]);
                break;
            }
            case EF:
                out += "E<> ";
                print(e[0]);
                break;
            case EG:
                out += "E[] ";
                print(e[0]);
                break;
            case AF:
                out += "A<> ";
                print(e[0]);
                break;
            case AG:
                out += "A[] ";
                print(e[0]);
                break;
            case LEADSTO:
                print(e[0]);
                out += " --> ";
                print(e[1]);
                break;
            case A_UNTIL:
            case A_WEAKUNTIL:
                out += "A[";
                print(e[0]);
                out += kind == A_UNTIL ? " U " : " W ";
                print(e[1]);
                out += "] ";
                break;
            case IDENTIFIER:
                out += e.getSymbol().getName();
                break;
            case CONSTANT:
                out += std::to_string(e.getValue());
                break;
            case ARRAY:
                wrapped(e[0], h, false);
                out += '[';
                print(e[1]);
                out += ']';
                break;
            case LIST:
                out += "{ ";
                list(e, 0);
                out += " }";
                break;
            // The field name is looked up in the type of the base through the node's index, so the
            // base needs its type set. For a base that is neither a record nor a process, this
            // node prints nothing.
            case DOT: {
                type_t base = e[0].getType();
                if (base.is(RECORD) || base.is(PROCESS)) {
                    wrapped(e[0], h, false);
                    out += '.';
                    out += base.fieldName(static_cast<uint32_t>(e.getIndex()));
                }
                break;
            }
            // All three parts are wrapped even at equal precedence, so a nested inline if anywhere
            // gets parentheses: `a ? (b ? c : d) : e`.
            case INLINEIF:
                wrapped(e[0], h, true);
                out += " ? ";
                wrapped(e[1], h, true);
                out += " : ";
                wrapped(e[2], h, true);
                break;
            case COMMA:
                print(e[0]);
                out += ", ";
                print(e[1]);
                break;
            case SYNC:
                print(e[0]);
                // The direction value picks the suffix; any other value prints the channel alone.
                if (e.getSync() == SYNC_RECEIVE) out += '?';
                if (e.getSync() == SYNC_SEND) out += '!';
                break;
            case DEADLOCK:
                out += "deadlock";
                break;
            case FUNCALL:
                print(e[0]);
                out += '(';
                // Arguments start at index 1 because sub-expression 0 is the function.
                list(e, 1);
                out += ')';
                break;
        }
    }

    std::string out;

private:
    // Parentheses when the operand binds less tightly than its parent (or
    // equally, where `orEqual`).
    void wrapped(const expression_t& sub, int32_t parent, bool orEqual) {
        // An empty operand counts as binding tighter than its parent, so it gets no parentheses
        // and prints nothing.
        const int32_t p = sub.empty() ? parent + 1 : precedenceOf(sub.getKind());
        const bool wrap = p < parent || (orEqual && p == parent);
        if (wrap) out += '(';
        print(sub);
        if (wrap) out += ')';
    }

    // Prints sub-expressions from `first` to the end, separated by ", "; nothing when `first` is
    // at or past the size.
    void list(const expression_t& e, uint32_t first) {
        for (uint32_t i = first; i < e.getSize(); ++i) {
            if (i > first) out += ", ";
            print(e[i]);
        }
    }

    bool oldAssign;
};

}  // namespace

int32_t expression_t::precedence() const {
    return precedenceOf(getKind());
}

std::string expression_t::toString(bool oldAssign) const {
    // The text builds in a local printer, so when a sub-expression throws, the partly built string
    // is dropped with it.
    Printer printer(oldAssign);
    printer.print(*this);
    return std::move(printer.out);
}

}  // namespace KESTO
