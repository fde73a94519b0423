/* The grammar of model text and property text; see grammar.h.
 *
 * One grammar serves every input: the start token that the entry points put in
 * front of the text selects the sub-grammar of a whole model, of one part of a
 * model, of one expression or of a property list, in the new or the old syntax.
 * The parser builds nothing itself: each action sets the builder's range and
 * calls one builder operation, operands first.
 *
 * The markers MidN are empty nonterminals rather than mid-rule actions, so
 * their actions reach the symbols before them on the stack through negative
 * indices ($-2, @0, ...). The token declaration order fixes the symbol
 * numbers, and with them the order of the tokens that syntax errors list.
 */

%define api.prefix {kesto_}
%define parse.error custom
%locations
%expect 2  /* the dangling else, and 'A' before '[': both resolved by shifting */

%code requires {
#include <cstdint>

#include "modellang/position.h"

namespace KESTO {

// The value of a token or of a grammar symbol: a number (counts, flags, kinds,
// prefixes) or a name, which the scanner keeps for the whole parse.
struct token_value_t {
    int32_t number = 0;
    const char* text = "";
};

}  // namespace KESTO

#define KESTO_STYPE KESTO::token_value_t
#define KESTO_LTYPE KESTO::position_t
}

%code {
#include <string>
#include <string_view>

#include "modellang/parser/abstract_builder.h"
#include "modellang/parser/grammar.h"
#include "modellang/parser/scanner.h"
#include "modellang/type_exception.h"

using KESTO::ParserBuilder;

// A fixed stack: input nested deeper ends the parse with "memory exhausted".
#define YYINITDEPTH 200
#define YYMAXDEPTH 200

// A symbol spans its first to its last symbol; an empty one sits at the end of
// the symbol before it.
#define YYLLOC_DEFAULT(Current, Rhs, N)                                   \
    do {                                                                  \
        if (N) {                                                          \
            (Current).start = YYRHSLOC(Rhs, 1).start;                     \
            (Current).end = YYRHSLOC(Rhs, N).end;                         \
        } else {                                                          \
            (Current).start = (Current).end = YYRHSLOC(Rhs, 0).end;       \
        }                                                                 \
    } while (0)

// Calls one builder operation over the range from the start of `from` to the
// end of `to`. A TypeException is the builder's report of a model error: it is
// reported at that range and parsing goes on as if the call had succeeded.
#define BUILD(from, to, call)                                              \
    do {                                                                   \
        KESTO::AbstractBuilder* builder_ = KESTO::scannerBuilder();        \
        builder_->setPosition((from).start, (to).end);                     \
        try {                                                              \
            builder_->call;                                                \
        } catch (const KESTO::TypeException& e) {                          \
            builder_->handleError("%s", e.what());                         \
        }                                                                  \
    } while (0)

#undef yylex
#define yylex nextToken
static int nextToken();
void kesto_error(const char* message);

namespace {

// Module-wide parser state; it keeps its values between parses.
int32_t arrayDepth = 0;  // index types above the element type while an array
                         // declarator is read; reset by every declarator
std::string lastSource;  // source of the last complete edge: "-> t" edges
                         // leave from it
int startToken = 0;      // fed as the first token of the next parse, then cleared

}  // namespace
}

%token T_ASSIGNMENT T_ASSPLUS T_ASSMINUS T_ASSMULT T_ASSDIV T_ASSMOD T_ASSOR T_ASSAND T_ASSXOR
       T_ASSLSHIFT T_ASSRSHIFT T_EXCLAM T_INCREMENT T_DECREMENT T_PLUS T_MINUS T_MULT T_DIV T_MIN T_MAX
       T_MOD T_OR T_XOR T_LSHIFT T_RSHIFT T_BOOL_AND T_BOOL_OR T_KW_AND T_KW_OR T_KW_IMPLY T_KW_NOT
       T_FORALL T_EXISTS T_LT T_LEQ T_EQ T_NEQ T_GEQ T_GT T_FOR T_WHILE T_DO T_BREAK T_CONTINUE T_SWITCH
       T_IF T_ELSE T_CASE T_DEFAULT T_RETURN T_PRIORITY T_TYPEDEF T_STRUCT T_CONST T_OLDCONST T_URGENT
       T_BROADCAST T_TRUE T_FALSE T_META T_SYSTEM T_PROCESS T_STATE T_COMMIT T_INIT T_TRANS T_SELECT
       T_GUARD T_SYNC T_ASSIGN T_BEFORE T_AFTER T_PROGRESS T_ARROW T_UNCONTROL_ARROW T_DEADLOCK T_EF
       T_EG T_AF T_AG T_LEADSTO T_CONTROL T_ERROR T_ID T_TYPENAME T_NAT T_BOOL T_INT T_CHAN T_CLOCK
       T_VOID T_SCALAR T_NEW T_NEW_DECLARATION T_NEW_LOCAL_DECL T_NEW_INST T_NEW_SYSTEM T_NEW_PARAMETERS
       T_NEW_INVARIANT T_NEW_GUARD T_NEW_SYNC T_NEW_ASSIGN T_NEW_SELECT T_OLD T_OLD_DECLARATION
       T_OLD_LOCAL_DECL T_OLD_INST T_OLD_PARAMETERS T_OLD_INVARIANT T_OLD_GUARD T_OLD_ASSIGN
       T_PROPERTY T_EXPRESSION
%token 'A' 'U' 'W' '?' ':' '&'
%token UOPERATOR
%token '(' ')' '[' ']' '.' '\'' ';' ',' '{' '}' '\n'

%left  T_LEADSTO
%right T_EF T_EG T_AF T_AG T_FORALL T_EXISTS
%left  T_KW_OR T_KW_IMPLY
%left  T_KW_AND
%right T_KW_NOT
%right T_ASSIGNMENT T_ASSPLUS T_ASSMINUS T_ASSMULT T_ASSDIV T_ASSMOD T_ASSOR T_ASSAND T_ASSXOR
       T_ASSLSHIFT T_ASSRSHIFT
%right '?' ':'
%left  T_BOOL_OR
%left  T_BOOL_AND
%left  T_OR
%left  T_XOR
%left  '&'
%left  T_EQ T_NEQ
%left  T_LT T_LEQ T_GEQ T_GT
%left  T_MIN T_MAX
%left  T_LSHIFT T_RSHIFT
%left  T_PLUS T_MINUS
%left  T_MULT T_DIV T_MOD
%right T_EXCLAM T_INCREMENT T_DECREMENT UOPERATOR
%left  '(' ')' '[' ']' '.' '\''

%start Tempra

%%

Tempra:
      T_NEW WholeModel { BUILD(@2, @2, done()); }
    | T_NEW_DECLARATION Declarations
    | T_NEW_LOCAL_DECL ProcLocalDeclList
    | T_NEW_INST Declarations
    | T_NEW_SYSTEM WholeModel
    | T_NEW_PARAMETERS ParameterList
    | T_NEW_INVARIANT Expression
    | T_NEW_SELECT SelectList
    | T_NEW_GUARD Expression { BUILD(@2, @2, procGuard()); }
    | T_NEW_SYNC SyncExpr
    | T_NEW_ASSIGN ExprList { BUILD(@2, @2, procUpdate()); }
    | T_OLD OldWholeModel { BUILD(@2, @2, done()); }
    | T_OLD_DECLARATION OldDeclaration
    | T_OLD_LOCAL_DECL OldVarDeclList
    | T_OLD_INST Instantiations
    | T_OLD_PARAMETERS OldProcParamList
    | T_OLD_INVARIANT OldInvariant
    | T_OLD_GUARD OldGuardList { BUILD(@2, @2, procGuard()); }
    | T_OLD_ASSIGN ExprList { BUILD(@2, @2, procUpdate()); }
    | T_PROPERTY PropertyList
    | T_EXPRESSION Expression
    ;

WholeModel:
      Declarations System
    ;

Instantiations:
      %empty
    | Instantiations Instantiation
    | error ';'
    ;

Mid1:
      %empty { BUILD(@-4, @-1, instantiationBegin($-4.text, $-3.number, $-1.text)); }
    ;

Instantiation:
      NonTypeId OptionalInstanceParameterList T_ASSIGNMENT NonTypeId '(' Mid1 ArgList ')' ';' { BUILD(@1, @9, instantiationEnd($1.text, $2.number, $4.text, $7.number)); }
    ;

OptionalInstanceParameterList:
      %empty { $$.number = 0; }
    | '(' ')' { $$.number = 0; }
    | '(' ParameterList ')' { $$.number = $2.number; }
    ;

System:
      SysDecl Progress
    ;

PriorityDecl:
      T_CHAN T_PRIORITY ChannelList ';'
    | T_CHAN T_PRIORITY error ';'
    ;

ChannelList:
      ChanElement
    | ChannelList ',' ChanElement
    | ChannelList ChanLessThan ChanElement
    ;

ChanLessThan:
      T_LT { BUILD(@1, @1, incChanPriority()); }
    ;

ChanElement:
      ChanExpression { BUILD(@1, @1, chanPriority()); }
    | T_DEFAULT { BUILD(@1, @1, defaultChanPriority()); }
    ;

ChanExpression:
      NonTypeId { BUILD(@1, @1, exprId($1.text)); }
    | ChanExpression '[' Expression ']' { BUILD(@1, @4, exprArray()); }
    ;

SysDecl:
      T_SYSTEM ProcessList ';'
    | T_SYSTEM error ';'
    ;

ProcessList:
      NonTypeId { BUILD(@1, @1, process($1.text)); }
    | ProcessList ',' NonTypeId { BUILD(@3, @3, process($3.text)); }
    | ProcessList ProcLessThan NonTypeId { BUILD(@3, @3, process($3.text)); }
    ;

ProcLessThan:
      T_LT { BUILD(@1, @1, incProcPriority()); }
    ;

Progress:
      %empty
    | T_PROGRESS '{' ProgressMeasureList '}'
    ;

ProgressMeasureList:
      %empty
    | ProgressMeasureList Expression ':' Expression ';' { BUILD(@2, @4, declProgress(true)); }
    | ProgressMeasureList Expression ';' { BUILD(@2, @2, declProgress(false)); }
    ;

Declarations:
      %empty
    | Declarations FunctionDecl
    | Declarations VariableDecl
    | Declarations TypeDecl
    | Declarations ProcDecl
    | Declarations BeforeUpdateDecl
    | Declarations AfterUpdateDecl
    | Declarations Instantiation
    | Declarations PriorityDecl
    | error ';'
    ;

BeforeUpdateDecl:
      T_BEFORE '{' ExprList '}' { BUILD(@3, @3, beforeUpdate()); }
    ;

AfterUpdateDecl:
      T_AFTER '{' ExprList '}' { BUILD(@3, @3, afterUpdate()); }
    ;

Mid2:
      %empty { BUILD(@-3, @-2, declFuncBegin($-2.text)); }
    ;

FunctionDecl:
      Type Id OptionalParameterList '{' Mid2 BlockLocalDeclList StatementList '}' { BUILD(@8, @8, declFuncEnd()); }
    ;

OptionalParameterList:
      '(' ')'
    | '(' ParameterList ')'
    | '(' error ')'
    ;

ParameterList:
      Parameter { $$.number = 1; }
    | ParameterList ',' Parameter { $$.number = $1.number + 1; }
    ;

Parameter:
      Type '&' NonTypeId ArrayDecl { BUILD(@1, @4, declParameter($3.text, true)); }
    | Type NonTypeId ArrayDecl { BUILD(@1, @3, declParameter($2.text, false)); }
    ;

VariableDecl:
      Type DeclIdList ';' { BUILD(@1, @3, typePop()); }
    ;

DeclIdList:
      DeclId
    | DeclIdList ',' DeclId
    ;

Mid3:
      %empty { BUILD(@0, @0, typeDuplicate()); }
    ;

DeclId:
      Id Mid3 ArrayDecl VarInit { BUILD(@1, @4, declVar($1.text, $4.number != 0)); }
    ;

VarInit:
      %empty { $$.number = 0; }
    | T_ASSIGNMENT Initializer { $$.number = 1; }
    ;

Initializer:
      Expression
    | '{' FieldInitList '}' { BUILD(@1, @3, declInitialieserList($2.number)); }
    ;

FieldInitList:
      FieldInit { $$.number = 1; }
    | FieldInitList ',' FieldInit { $$.number = $1.number + 1; }
    ;

FieldInit:
      Id ':' Initializer { BUILD(@1, @3, declFieldInit($1.text)); }
    | Initializer { BUILD(@1, @1, declFieldInit("")); }
    ;

Mid4:
      %empty { arrayDepth = 0; }
    ;

ArrayDecl:
      Mid4 ArrayDecl2
    ;

ArrayDecl2:
      %empty
    | '[' Expression ']' ArrayDecl2 { BUILD(@1, @3, typeArrayOfSize(arrayDepth)); }
    ;

Mid5:
      %empty { arrayDepth = arrayDepth + 1; }
    ;

ArrayDecl2:
      '[' Type ']' Mid5 ArrayDecl2 { BUILD(@1, @3, typeArrayOfType(arrayDepth)); arrayDepth = arrayDepth - 1; }
    | '[' error ']' ArrayDecl2
    ;

TypeDecl:
      T_TYPEDEF Type TypeIdList ';' { BUILD(@1, @4, typePop()); }
    | T_TYPEDEF error ';'
    ;

TypeIdList:
      TypeId
    | TypeIdList ',' TypeId
    ;

Mid6:
      %empty { BUILD(@0, @0, typeDuplicate()); }
    ;

TypeId:
      Id Mid6 ArrayDecl { BUILD(@1, @3, declTypeDef($1.text)); }
    ;

Type:
      T_TYPENAME { BUILD(@1, @1, typeName(ParserBuilder::PREFIX_NONE, $1.text)); }
    | TypePrefix T_TYPENAME { BUILD(@1, @2, typeName($1.number, $2.text)); }
    | T_STRUCT '{' FieldDeclList '}' { BUILD(@1, @4, typeStruct(ParserBuilder::PREFIX_NONE, $3.number)); }
    | TypePrefix T_STRUCT '{' FieldDeclList '}' { BUILD(@1, @5, typeStruct($1.number, $4.number)); }
    | T_STRUCT '{' error '}' { BUILD(@1, @4, typeStruct(ParserBuilder::PREFIX_NONE, 0)); }
    | TypePrefix T_STRUCT '{' error '}' { BUILD(@1, @5, typeStruct(ParserBuilder::PREFIX_NONE, 0)); }
    | T_BOOL { BUILD(@1, @1, typeBool(ParserBuilder::PREFIX_NONE)); }
    | TypePrefix T_BOOL { BUILD(@1, @2, typeBool($1.number)); }
    | T_INT { BUILD(@1, @1, typeInt(ParserBuilder::PREFIX_NONE)); }
    | TypePrefix T_INT { BUILD(@1, @2, typeInt($1.number)); }
    | T_INT '[' Expression ',' Expression ']' { BUILD(@1, @6, typeBoundedInt(ParserBuilder::PREFIX_NONE)); }
    | TypePrefix T_INT '[' Expression ',' Expression ']' { BUILD(@1, @7, typeBoundedInt($1.number)); }
    | T_CHAN { BUILD(@1, @1, typeChannel(ParserBuilder::PREFIX_NONE)); }
    | TypePrefix T_CHAN { BUILD(@1, @2, typeChannel($1.number)); }
    | T_CLOCK { BUILD(@1, @1, typeClock()); }
    | T_VOID { BUILD(@1, @1, typeVoid()); }
    | T_SCALAR '[' Expression ']' { BUILD(@1, @4, typeScalar(ParserBuilder::PREFIX_NONE)); }
    | TypePrefix T_SCALAR '[' Expression ']' { BUILD(@1, @5, typeScalar($1.number)); }
    ;

Id:
      NonTypeId { $$.text = $1.text; }
    | T_TYPENAME { $$.text = $1.text; }
    ;

NonTypeId:
      T_ID { $$.text = $1.text; }
    | 'A' { $$.text = "A"; }
    | 'U' { $$.text = "U"; }
    | 'W' { $$.text = "W"; }
    ;

FieldDeclList:
      FieldDecl { $$.number = $1.number; }
    | FieldDeclList FieldDecl { $$.number = $1.number + $2.number; }
    ;

FieldDecl:
      Type FieldDeclIdList ';' { $$.number = $2.number; BUILD(@1, @3, typePop()); }
    ;

FieldDeclIdList:
      FieldDeclId { $$.number = 1; }
    | FieldDeclIdList ',' FieldDeclId { $$.number = $1.number + 1; }
    ;

Mid7:
      %empty { BUILD(@0, @0, typeDuplicate()); }
    ;

FieldDeclId:
      Id Mid7 ArrayDecl { BUILD(@1, @3, structField($1.text)); }
    ;

TypePrefix:
      T_URGENT { $$.number = ParserBuilder::PREFIX_URGENT; }
    | T_BROADCAST { $$.number = ParserBuilder::PREFIX_BROADCAST; }
    | T_URGENT T_BROADCAST { $$.number = ParserBuilder::PREFIX_URGENT_BROADCAST; }
    | T_CONST { $$.number = ParserBuilder::PREFIX_CONST; }
    | T_META { $$.number = ParserBuilder::PREFIX_META; }
    ;

Mid8:
      %empty { BUILD(@-3, @0, procBegin($-2.text)); }
    ;

ProcDecl:
      T_PROCESS Id OptionalParameterList '{' Mid8 ProcBody '}' { BUILD(@6, @7, procEnd()); }
    ;

ProcBody:
      ProcLocalDeclList States LocFlags Init Transitions
    ;

ProcLocalDeclList:
      %empty
    | ProcLocalDeclList FunctionDecl
    | ProcLocalDeclList VariableDecl
    | ProcLocalDeclList TypeDecl
    ;

States:
      T_STATE StateDeclList ';'
    | error ';'
    ;

StateDeclList:
      StateDecl
    | StateDeclList ',' StateDecl
    ;

StateDecl:
      NonTypeId { BUILD(@1, @1, procState($1.text, false)); }
    | NonTypeId '{' Expression '}' { BUILD(@1, @4, procState($1.text, true)); }
    | NonTypeId '{' error '}' { BUILD(@1, @4, procState($1.text, false)); }
    ;

Init:
      T_INIT NonTypeId ';' { BUILD(@1, @3, procStateInit($2.text)); }
    | error ';'
    ;

Transitions:
      %empty
    | T_TRANS TransitionList ';'
    | T_TRANS error ';'
    ;

TransitionList:
      Transition
    | TransitionList ',' TransitionOpt
    ;

Mid9:
      %empty { BUILD(@-3, @-1, procEdgeBegin($-3.text, $-1.text, true)); }
    ;

Transition:
      NonTypeId T_ARROW NonTypeId '{' Mid9 Select Guard Sync Assign '}' { lastSource = $1.text; BUILD(@1, @8, procEdgeEnd($1.text, $3.text)); }
    ;

Mid10:
      %empty { BUILD(@-3, @-1, procEdgeBegin($-3.text, $-1.text, false)); }
    ;

Transition:
      NonTypeId T_UNCONTROL_ARROW NonTypeId '{' Mid10 Select Guard Sync Assign '}' { lastSource = $1.text; BUILD(@1, @8, procEdgeEnd($1.text, $3.text)); }
    ;

Mid11:
      %empty { BUILD(@-2, @-1, procEdgeBegin(lastSource.c_str(), $-1.text, true)); }
    ;

TransitionOpt:
      T_ARROW NonTypeId '{' Mid11 Select Guard Sync Assign '}' { BUILD(@1, @7, procEdgeEnd(lastSource.c_str(), $2.text)); }
    ;

Mid12:
      %empty { BUILD(@-2, @-1, procEdgeBegin(lastSource.c_str(), $-1.text, false)); }
    ;

TransitionOpt:
      T_UNCONTROL_ARROW NonTypeId '{' Mid12 Select Guard Sync Assign '}' { BUILD(@1, @7, procEdgeEnd(lastSource.c_str(), $2.text)); }
    | Transition
    ;

Select:
      %empty
    | T_SELECT SelectList ';'
    ;

SelectList:
      Id ':' Type { BUILD(@1, @3, procSelect($1.text)); }
    | SelectList ',' Id ':' Type { BUILD(@3, @5, procSelect($3.text)); }
    ;

Guard:
      %empty
    | T_GUARD Expression ';' { BUILD(@2, @2, procGuard()); }
    | T_GUARD Expression error ';' { BUILD(@2, @3, procGuard()); }
    | T_GUARD error ';'
    ;

Sync:
      %empty
    | T_SYNC SyncExpr ';'
    | T_SYNC error ';'
    ;

SyncExpr:
      Expression T_EXCLAM { BUILD(@1, @2, procSync(KESTO::SYNC_SEND)); }
    | Expression error T_EXCLAM { BUILD(@1, @2, procSync(KESTO::SYNC_SEND)); }
    | Expression '?' { BUILD(@1, @2, procSync(KESTO::SYNC_RECEIVE)); }
    | Expression error '?' { BUILD(@1, @2, procSync(KESTO::SYNC_RECEIVE)); }
    ;

Assign:
      %empty
    | T_ASSIGN ExprList ';' { BUILD(@2, @2, procUpdate()); }
    | T_ASSIGN error ';'
    ;

LocFlags:
      %empty
    | LocFlags Commit
    | LocFlags Urgent
    ;

Commit:
      T_COMMIT CStateList ';'
    | T_COMMIT error ';'
    ;

Urgent:
      T_URGENT UStateList ';'
    | T_URGENT error ';'
    ;

CStateList:
      NonTypeId { BUILD(@1, @1, procStateCommit($1.text)); }
    | CStateList ',' NonTypeId { BUILD(@1, @3, procStateCommit($3.text)); }
    ;

UStateList:
      NonTypeId { BUILD(@1, @1, procStateUrgent($1.text)); }
    | UStateList ',' NonTypeId { BUILD(@1, @3, procStateUrgent($3.text)); }
    ;

Mid13:
      %empty { BUILD(@0, @0, blockBegin()); }
    ;

Block:
      '{' Mid13 BlockLocalDeclList StatementList '}' { BUILD(@2, @4, blockEnd()); }
    ;

BlockLocalDeclList:
      %empty
    | BlockLocalDeclList VariableDecl
    | BlockLocalDeclList TypeDecl
    ;

StatementList:
      %empty
    | StatementList Statement
    | StatementList error ';'
    ;

Statement:
      Block
    | ';' { BUILD(@1, @1, emptyStatement()); }
    | Expression ';' { BUILD(@1, @2, exprStatement()); }
    ;

Mid14:
      %empty { BUILD(@-7, @0, forBegin()); }
    ;

Statement:
      T_FOR '(' ExprList ';' ExprList ';' ExprList ')' Mid14 Statement { BUILD(@9, @9, forEnd()); }
    ;

Mid15:
      %empty { BUILD(@-5, @0, iterationBegin($-3.text)); }
    ;

Statement:
      T_FOR '(' Id ':' Type ')' Mid15 Statement { BUILD(@7, @7, iterationEnd($3.text)); }
    | T_FOR '(' error ')' Statement
    ;

Mid16:
      %empty { BUILD(@-1, @0, whileBegin()); }
    ;

Statement:
      T_WHILE '(' Mid16 ExprList ')' Statement { BUILD(@3, @4, whileEnd()); }
    | T_WHILE '(' error ')' Statement
    ;

Mid17:
      %empty { BUILD(@0, @0, doWhileBegin()); }
    ;

Statement:
      T_DO Mid17 Statement T_WHILE '(' ExprList ')' ';' { BUILD(@2, @7, doWhileEnd()); }
    ;

Mid18:
      %empty { BUILD(@-1, @0, ifBegin()); }
    ;

Statement:
      T_IF '(' Mid18 ExprList ')' Statement ElsePart
    | T_BREAK ';' { BUILD(@1, @2, breakStatement()); }
    | T_CONTINUE ';' { BUILD(@1, @2, continueStatement()); }
    ;

Mid19:
      %empty { BUILD(@-3, @0, switchStatement()); }
    ;

Statement:
      T_SWITCH '(' ExprList ')' Mid19 '{' SwitchCaseList '}' { BUILD(@5, @7, switchEnd()); }
    | T_RETURN Expression ';' { BUILD(@1, @3, returnStatement(true)); }
    | T_RETURN ';' { BUILD(@1, @2, returnStatement(false)); }
    ;

ElsePart:
      %empty { BUILD(KESTO::position_t(), KESTO::position_t(), ifEnd(false)); }
    ;

Mid20:
      %empty { BUILD(@0, @0, ifElse()); }
    ;

ElsePart:
      T_ELSE Mid20 Statement { BUILD(@2, @2, ifEnd(true)); }
    ;

SwitchCaseList:
      SwitchCase
    | SwitchCaseList SwitchCase
    ;

Mid21:
      %empty { BUILD(@-2, @0, caseBegin()); }
    ;

SwitchCase:
      T_CASE Expression ':' Mid21 StatementList { BUILD(@4, @4, caseEnd()); }
    ;

Mid22:
      %empty { BUILD(@-2, @0, caseBegin()); }
    ;

SwitchCase:
      T_CASE error ':' Mid22 StatementList { BUILD(@4, @4, caseEnd()); }
    ;

Mid23:
      %empty { BUILD(@-1, @0, defaultBegin()); }
    ;

SwitchCase:
      T_DEFAULT ':' Mid23 StatementList { BUILD(@3, @3, defaultEnd()); }
    ;

Mid24:
      %empty { BUILD(@-2, @0, defaultBegin()); }
    ;

SwitchCase:
      T_DEFAULT error ':' Mid24 StatementList { BUILD(@4, @4, defaultEnd()); }
    ;

ExprList:
      Expression
    | ExprList ',' Expression { BUILD(@1, @3, exprComma()); }
    ;

Expression:
      T_FALSE { BUILD(@1, @1, exprFalse()); }
    | T_TRUE { BUILD(@1, @1, exprTrue()); }
    | T_NAT { BUILD(@1, @1, exprNar($1.number)); }
    | NonTypeId { BUILD(@1, @1, exprId($1.text)); }
    ;

Mid25:
      %empty { BUILD(@-1, @0, exprCallBegin()); }
    ;

Expression:
      Expression '(' Mid25 ArgList ')' { BUILD(@1, @5, exprCallEnd($4.number)); }
    ;

Expression:
      /* Shares the marker of the call above: error recovery only ever shifts
         `error`, so a marker of its own, reduced on `error`, would never run. */
      Expression '(' Mid25 error ')' { BUILD(@1, @5, exprCallEnd(0)); }
    | Expression '[' Expression ']' { BUILD(@1, @4, exprArray()); }
    | Expression '[' error ']' { BUILD(@1, @4, exprFalse()); }
    | '(' Expression ')'
    | '(' error ')' { BUILD(@1, @3, exprFalse()); }
    | Expression T_INCREMENT { BUILD(@1, @2, exprPostIncrement()); }
    | T_INCREMENT Expression { BUILD(@1, @2, exprPreIncrement()); }
    | Expression T_DECREMENT { BUILD(@1, @2, exprPostDecrement()); }
    | T_DECREMENT Expression { BUILD(@1, @2, exprPreDecrement()); }
    | UnaryOp Expression %prec UOPERATOR { BUILD(@1, @2, exprUnary(static_cast<KESTO::kind_t>($1.number))); }
    | Expression T_LT Expression { BUILD(@1, @3, exprBinary(KESTO::LT)); }
    | Expression T_LEQ Expression { BUILD(@1, @3, exprBinary(KESTO::LE)); }
    | Expression T_EQ Expression { BUILD(@1, @3, exprBinary(KESTO::EQ)); }
    | Expression T_NEQ Expression { BUILD(@1, @3, exprBinary(KESTO::NEQ)); }
    | Expression T_GT Expression { BUILD(@1, @3, exprBinary(KESTO::GT)); }
    | Expression T_GEQ Expression { BUILD(@1, @3, exprBinary(KESTO::GE)); }
    | Expression T_PLUS Expression { BUILD(@1, @3, exprBinary(KESTO::PLUS)); }
    | Expression T_MINUS Expression { BUILD(@1, @3, exprBinary(KESTO::MINUS)); }
    | Expression T_MULT Expression { BUILD(@1, @3, exprBinary(KESTO::MULT)); }
    | Expression T_DIV Expression { BUILD(@1, @3, exprBinary(KESTO::DIV)); }
    | Expression T_MOD Expression { BUILD(@1, @3, exprBinary(KESTO::MOD)); }
    | Expression '&' Expression { BUILD(@1, @3, exprBinary(KESTO::BIT_AND)); }
    | Expression T_OR Expression { BUILD(@1, @3, exprBinary(KESTO::BIT_OR)); }
    | Expression T_XOR Expression { BUILD(@1, @3, exprBinary(KESTO::BIT_XOR)); }
    | Expression T_LSHIFT Expression { BUILD(@1, @3, exprBinary(KESTO::BIT_LSHIFT)); }
    | Expression T_RSHIFT Expression { BUILD(@1, @3, exprBinary(KESTO::BIT_RSHIFT)); }
    | Expression T_BOOL_AND Expression { BUILD(@1, @3, exprBinary(KESTO::AND)); }
    | Expression T_BOOL_OR Expression { BUILD(@1, @3, exprBinary(KESTO::OR)); }
    | Expression '?' Expression ':' Expression { BUILD(@1, @5, exprInlineIf()); }
    | Expression '.' NonTypeId { BUILD(@1, @3, exprDot($3.text)); }
    | Expression '\'' { BUILD(@1, @2, exprUnary(KESTO::RATE)); }
    | T_DEADLOCK { BUILD(@1, @1, exprDeadlock()); }
    ;

Mid27:
      %empty { BUILD(@-1, @-1, exprUnary(KESTO::NOT)); }
    ;

Expression:
      Expression T_KW_IMPLY Mid27 Expression { BUILD(@3, @3, exprBinary(KESTO::OR)); }
    | Expression T_KW_AND Expression { BUILD(@1, @3, exprBinary(KESTO::AND)); }
    | Expression T_KW_OR Expression { BUILD(@1, @3, exprBinary(KESTO::OR)); }
    | T_KW_NOT Expression { BUILD(@1, @2, exprUnary(KESTO::NOT)); }
    | Expression T_MIN Expression { BUILD(@1, @3, exprBinary(KESTO::MIN)); }
    | Expression T_MAX Expression { BUILD(@1, @3, exprBinary(KESTO::MAX)); }
    ;

Mid28:
      %empty { BUILD(@-5, @0, exprForAllBegin($-3.text)); }
    ;

Expression:
      T_FORALL '(' Id ':' Type ')' Mid28 Expression %prec T_FORALL { BUILD(@1, @8, exprForAllEnd($3.text)); }
    ;

Mid29:
      %empty { BUILD(@-5, @0, exprExistsBegin($-3.text)); }
    ;

Expression:
      T_EXISTS '(' Id ':' Type ')' Mid29 Expression %prec T_EXISTS { BUILD(@1, @8, exprExistsEnd($3.text)); }
    | Assignment
    | T_AF Expression { BUILD(@1, @2, exprUnary(KESTO::AF)); }
    | T_AG Expression { BUILD(@1, @2, exprUnary(KESTO::AG)); }
    | T_EF Expression { BUILD(@1, @2, exprUnary(KESTO::EF)); }
    | T_EG Expression { BUILD(@1, @2, exprUnary(KESTO::EG)); }
    | Expression T_LEADSTO Expression { BUILD(@1, @3, exprBinary(KESTO::LEADSTO)); }
    | 'A' '[' Expression 'U' Expression ']' { BUILD(@1, @6, exprBinary(KESTO::A_UNTIL)); }
    | 'A' '[' Expression 'W' Expression ']' { BUILD(@1, @6, exprBinary(KESTO::A_WEAKUNTIL)); }
    ;

Assignment:
      Expression AssignOp Expression %prec T_ASSIGNMENT { BUILD(@1, @3, exprAssignment(static_cast<KESTO::kind_t>($2.number))); }
    ;

AssignOp:
      T_ASSIGNMENT { $$.number = KESTO::ASSIGN; }
    | T_ASSPLUS { $$.number = KESTO::ASSPLUS; }
    | T_ASSMINUS { $$.number = KESTO::ASSMINUS; }
    | T_ASSDIV { $$.number = KESTO::ASSDIV; }
    | T_ASSMOD { $$.number = KESTO::ASSMOD; }
    | T_ASSMULT { $$.number = KESTO::ASSMULT; }
    | T_ASSAND { $$.number = KESTO::ASSAND; }
    | T_ASSOR { $$.number = KESTO::ASSOR; }
    | T_ASSXOR { $$.number = KESTO::ASSXOR; }
    | T_ASSLSHIFT { $$.number = KESTO::ASSLSHIFT; }
    | T_ASSRSHIFT { $$.number = KESTO::ASSRSHIFT; }
    ;

UnaryOp:
      T_MINUS { $$.number = KESTO::MINUS; }
    | T_PLUS { $$.number = KESTO::PLUS; }
    | T_EXCLAM { $$.number = KESTO::NOT; }
    ;

ArgList:
      %empty { $$.number = 0; }
    | Expression { $$.number = 1; }
    | ArgList ',' Expression { $$.number = $1.number + 1; }
    ;

PropertyList:
      PropertyList2 Property
    ;

PropertyList2:
      %empty
    | PropertyList2 Property '\n'
    ;

Property:
      %empty
    | Expression { BUILD(@1, @1, property()); }
    | T_CONTROL ':' Expression { BUILD(@1, @3, exprUnary(KESTO::CONTROL)); BUILD(@1, @3, property()); }
    ;

OldWholeModel:
      OldDeclaration Instantiations System
    ;

OldDeclaration:
      %empty
    | OldDeclaration OldVarDecl
    | OldDeclaration OldProcDecl
    ;

OldVarDecl:
      VariableDecl
    ;

Mid30:
      %empty { BUILD(@0, @0, typeInt(ParserBuilder::PREFIX_CONST)); }
    ;

OldVarDecl:
      T_OLDCONST Mid30 OldConstDeclIdList ';' { BUILD(@1, @3, typePop()); }
    | T_OLDCONST error ';'
    ;

OldConstDeclIdList:
      OldConstDeclId
    | OldConstDeclIdList ',' OldConstDeclId
    ;

Mid31:
      %empty { BUILD(@0, @0, typeDuplicate()); }
    ;

OldConstDeclId:
      NonTypeId Mid31 ArrayDecl Initializer { BUILD(@1, @4, declVar($1.text, true)); }
    ;

Mid32:
      %empty { BUILD(@-3, @0, procBegin($-2.text)); }
    ;

OldProcDecl:
      T_PROCESS Id OldProcParams '{' Mid32 OldProcBody '}' { BUILD(@5, @6, procEnd()); }
    ;

Mid33:
      %empty { BUILD(@-4, @0, procBegin($-3.text)); }
    ;

OldProcDecl:
      T_PROCESS Id OldProcParams error '{' Mid33 OldProcBody '}' { BUILD(@6, @7, procEnd()); }
    ;

Mid34:
      %empty { BUILD(@-3, @0, procBegin($-2.text)); }
    ;

OldProcDecl:
      T_PROCESS Id error '{' Mid34 OldProcBody '}' { BUILD(@5, @6, procEnd()); }
    ;

Mid35:
      %empty { BUILD(@-2, @0, procBegin("_")); }
    ;

OldProcDecl:
      T_PROCESS error '{' Mid35 OldProcBody '}' { BUILD(@4, @5, procEnd()); }
    ;

Mid36:
      %empty { BUILD(@-2, @0, procBegin($-1.text)); }
    ;

OldProcDecl:
      T_PROCESS Id '{' Mid36 OldProcBody '}' { BUILD(@4, @5, procEnd()); }
    ;

OldProcParams:
      '(' ')'
    | '(' OldProcParamList ')'
    | '(' error ')'
    ;

OldProcParamList:
      OldProcParam { BUILD(@1, @1, typePop()); }
    | OldProcConstParam
    | OldProcParamList ';' OldProcParam { BUILD(@1, @3, typePop()); }
    | OldProcParamList ';' OldProcConstParam
    ;

Mid37:
      %empty { BUILD(@0, @0, typeDuplicate()); }
    ;

OldProcParam:
      Type Mid37 NonTypeId ArrayDecl { BUILD(@1, @4, declParameter($3.text, true)); }
    ;

Mid38:
      %empty { BUILD(@0, @0, typeDuplicate()); }
    ;

OldProcParam:
      OldProcParam Mid38 ',' NonTypeId ArrayDecl { BUILD(@1, @5, declParameter($4.text, true)); }
    ;

Mid39:
      %empty { BUILD(@0, @0, typeInt(ParserBuilder::PREFIX_CONST)); }
    ;

OldProcConstParam:
      T_OLDCONST Mid39 NonTypeId ArrayDecl { BUILD(@3, @4, declParameter($3.text, false)); }
    ;

Mid40:
      %empty { BUILD(@-1, @-1, typeInt(ParserBuilder::PREFIX_CONST)); }
    ;

OldProcConstParam:
      OldProcConstParam ',' Mid40 NonTypeId ArrayDecl { BUILD(@4, @5, declParameter($4.text, false)); }
    ;

OldProcBody:
      OldVarDeclList OldStates LocFlags Init OldTransitions
    ;

OldVarDeclList:
      %empty
    | OldVarDeclList OldVarDecl
    ;

OldStates:
      T_STATE OldStateDeclList ';'
    | error ';'
    ;

OldStateDeclList:
      OldStateDecl
    | OldStateDeclList ',' OldStateDecl
    ;

OldStateDecl:
      NonTypeId { BUILD(@1, @1, procState($1.text, false)); }
    | NonTypeId '{' OldInvariant '}' { BUILD(@1, @4, procState($1.text, true)); }
    ;

OldInvariant:
      Expression
    | Expression error ','
    | OldInvariant ',' Expression { BUILD(@1, @3, exprBinary(KESTO::AND)); }
    ;

OldTransitions:
      %empty
    | T_TRANS OldTransitionList ';'
    | T_TRANS error ';'
    ;

OldTransitionList:
      OldTransition
    | OldTransitionList ',' OldTransitionOpt
    ;

Mid41:
      %empty { BUILD(@-3, @-1, procEdgeBegin($-3.text, $-1.text, true)); }
    ;

OldTransition:
      NonTypeId T_ARROW NonTypeId '{' Mid41 OldGuard Sync Assign '}' { lastSource = $1.text; BUILD(@1, @8, procEdgeEnd($1.text, $3.text)); }
    ;

Mid42:
      %empty { BUILD(@-2, @-1, procEdgeBegin(lastSource.c_str(), $-1.text, true)); }
    ;

OldTransitionOpt:
      T_ARROW NonTypeId '{' Mid42 OldGuard Sync Assign '}' { BUILD(@1, @7, procEdgeEnd(lastSource.c_str(), $2.text)); }
    | OldTransition
    ;

OldGuard:
      %empty
    | T_GUARD OldGuardList ';' { BUILD(@2, @2, procGuard()); }
    | T_GUARD OldGuardList error ';' { BUILD(@2, @3, procGuard()); }
    ;

OldGuardList:
      Expression
    | OldGuardList ',' Expression { BUILD(@1, @3, exprBinary(KESTO::AND)); }
    ;

%%

static int nextToken() {
    if (startToken != 0) {
        int token = startToken;
        startToken = 0;
        return token;
    }
    return kesto_lex();
}

// Only reached for "memory exhausted"; syntax errors come through
// yyreport_syntax_error.
void kesto_error(const char* message) { KESTO::reportParseError(message); }

namespace {

// The names that syntax errors give the symbols: the declared ones, except a
// few that the generator spells its own way.
const char* symbolName(yysymbol_kind_t symbol) {
    switch (symbol) {
    case YYSYMBOL_YYEOF: return "$end";
    case YYSYMBOL_YYUNDEF: return "$undefined";
    default: break;
    }
    const char* name = yysymbol_name(symbol);
    return std::string_view(name) == "'\\''" ? "'''" : name;
}

// "syntax error, unexpected X", followed by the expected tokens when there are
// at most four of them.
std::string syntaxErrorMessage(const yypcontext_t* context) {
    constexpr int MAX_LISTED = 4;
    std::string message = "syntax error, unexpected ";
    message += symbolName(yypcontext_token(context));
    yysymbol_kind_t expected[MAX_LISTED];
    int count = yypcontext_expected_tokens(context, expected, MAX_LISTED);
    for (int i = 0; i < count; ++i) {
        message += i == 0 ? ", expecting " : " or ";
        message += symbolName(expected[i]);
    }
    return message;
}

}  // namespace

static int yyreport_syntax_error(const yypcontext_t* context) {
    if (yypcontext_token(context) == YYSYMBOL_YYEMPTY) {
        KESTO::reportParseError("syntax error");
    } else {
        KESTO::reportParseError(syntaxErrorMessage(context).c_str());
    }
    return 0;
}

namespace KESTO {

void setStartToken(int32_t part, bool newSyntax) {
    switch (part) {
    case PART_MODEL: startToken = newSyntax ? T_NEW : T_OLD; break;
    case PART_DECLARATION: startToken = newSyntax ? T_NEW_DECLARATION : T_OLD_DECLARATION; break;
    case PART_LOCAL_DECLARATION: startToken = newSyntax ? T_NEW_LOCAL_DECL : T_OLD_LOCAL_DECL; break;
    case PART_INSTANTIATION: startToken = newSyntax ? T_NEW_INST : T_OLD_INST; break;
    case PART_SYSTEM: startToken = T_NEW_SYSTEM; break;
    case PART_PARAMETERS: startToken = newSyntax ? T_NEW_PARAMETERS : T_OLD_PARAMETERS; break;
    case PART_INVARIANT: startToken = newSyntax ? T_NEW_INVARIANT : T_OLD_INVARIANT; break;
    case PART_SELECT: startToken = T_NEW_SELECT; break;
    case PART_GUARD: startToken = newSyntax ? T_NEW_GUARD : T_OLD_GUARD; break;
    case PART_SYNC: startToken = T_NEW_SYNC; break;
    case PART_ASSIGN: startToken = newSyntax ? T_NEW_ASSIGN : T_OLD_ASSIGN; break;
    case PART_EXPRESSION: startToken = T_EXPRESSION; break;
    case PART_PROPERTY: startToken = T_PROPERTY; break;
    default: break;
    }
}

void reportParseError(const char* message) {
    AbstractBuilder* builder = scannerBuilder();
    builder->setPosition(kesto_lloc.start, kesto_lloc.end);
    builder->handleError("%s", message);
}

}  // namespace KESTO
