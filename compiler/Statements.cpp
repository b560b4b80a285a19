// The statement compiler: every expression the statement grammar matches (a
// statement, a condition, a loop expression, a return value, a property
// value, an array dimension) goes through the expression pipeline here; its
// errors are reported with the formula position, conditions are checked and
// get their conditional jumps and jump-stack entries, a condition that is
// fixed for the compile removes the dead branches from the text, and the
// read and write counts the optimizer works with are kept.
#include <ctype.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>

#include "foundation/Messages.h"
#include "compiler/CodeEmit.h"
#include "compiler/ElementStream.h"
#include "compiler/FormulaCompiler.h"
#include "compiler/JumpMarks.h"
#include "compiler/Scanners.h"
#include "foundation/Buffers.h"

namespace {

// Actions of the grammar rows around conditions.
enum { ACTION_ELSE_IF = 50, ACTION_WHILE_OPEN = 85 };

// Takes the positive error code. A code without a text here gives an empty string, so the message
// then ends after the quoted expression.
const char* ParserMessage(int error)
{
    switch (error) {
    case PARSE_SYNTAX: return "Brackets are set wrongly";
    case PARSE_ILLEGAL_CHARACTER: return "Illegal character encountered...";
    case PARSE_UNKNOWN_OPERAND: return "Unknown operand/operator; perhaps something is incorrectly spelled";
    case PARSE_OPERAND_COUNT: return "Number of operands doesn't match the number of operators";
    case PARSE_ASSIGNMENT: return "All assignment statements to the left of a formula must be variables";
    default: return "";
    }
}

// A missing buffer or one without data reads as an empty text, so the result can go straight into
// a format string.
const char* BufferText(const GrowBuffer* buffer)
{
    return buffer && buffer->GetData() ? static_cast<const char*>(buffer->GetData()) : "";
}

// "else" as a keyword at p: followed by white space or a block.
bool ElseAt(const char* text, int p)
{
    return strncmp(text + p, "else", 4) == 0 && (isBlank(text[p + 4]) || text[p + 4] == '{');
}

// Overwrites text[from..to] with blanks, keeping line breaks so that the
// lines of later messages stay where they were.
void Blank(char* text, int from, int to)
{
    for (int i = from; i <= to; i++) {
        if (text[i] != '\n' && text[i] != '\r')
            text[i] = ' ';
    }
}

int SkipSpace(const char* text, int p)
{
    while (isBlank(text[p]))
        p++;
    return p;
}

// Returns the first matching row. The -1 for no match is harmless to compileStatement, which
// checks the row and then works with action -1.
int RowOfAction(int action)
{
    for (int r = 0; r < PARSE_TABLE_ROWS; r++) {
        if (g_ParseTable[r].action == action)
            return r;
    }
    return -1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Entries from the rule actions

int FormulaCompiler::compileStatementExpression(char* text, int start, int end, int row)
{
    // The matched expressions of a cycle, in order (action, start, end).
    if (!expressionLog)
        expressionLog = new GrowBuffer(300);
    // Space for all triples including the new one: with 4 logged, (4 + 1) * 3 * 4 = 60 bytes.
    int needed = (expressionLogCount + 1) * 3 * (int)sizeof(int32_t);
    expressionLog->ReserveSlack(needed, 600);
    // When the buffer could not grow, the entry is left out of the log and the expression is
    // compiled all the same.
    if (expressionLog->GetCapacity() >= needed) {
        int32_t* triple = static_cast<int32_t*>(expressionLog->GetData()) + 3 * expressionLogCount;
        triple[0] = row >= 0 && row < PARSE_TABLE_ROWS ? g_ParseTable[row].action : -1;
        triple[1] = start;
        triple[2] = end;
        expressionLogCount++;
    }
    return compileStatement(text, start, end, row);
}

int FormulaCompiler::compilePropertyExpression(char* text, int start, int end)
{
    // The table is searched on the first call only; later calls reuse the row.
    static const int row = RowOfAction(120);
    int result = compileStatement(text, start, end, row);
    // A positive result is the number of words in the property's stream, left in expressionBuffer.
    // Anything else is reported as 0.
    return result > 0 ? result : 0;
}

// ---------------------------------------------------------------------------
// The statement compiler

int FormulaCompiler::compileStatement(char* text, int start, int end, int row)
{
    int action = row >= 0 && row < PARSE_TABLE_ROWS ? g_ParseTable[row].action : -1;

    // Empty expressions.
    if (end < start) {
        // Cases that set a message fall out of the switch to the error report below; the others
        // return from inside it.
        const char* message = nullptr;
        switch (action) {
        case 43:
        case 73:
        case 86:
            message = "Compiler error 070: expression in conditional statement (if, while) must not be empty";
            break;
        case 104:
            message = "Compiler error 071: expression in return()-statement must not be empty";
            break;
        case 120:
            message = "Compiler error 070: Empty expression not allowed here";
            break;
        case 192:
            message = "Compiler error 072: Array dimension must not be empty";
            break;
        case 56:
            // A for loop without a test.
            jumpStack->push2(codePosition, MARK_FOR_CONDITION);
            return ACTION_NEXT_STATE;
        case 152: {
            // A function with a result returns 0 for a return without a
            // value: its caller takes the result off the x87 stack.
            if (currentFunction && generatingCode()) {
                // Pushes as many zeros as the result type's footprint, so the caller finds the
                // same number of stack values as after a return with a value.
                for (int k = TypeFootprint(currentFunction->resultType); k > 0; k--) {
                    static const uint8_t fldz[] = {0xD9, 0xEE};
                    emitCode(fldz, sizeof fldz);
                }
            }
            // mov esp, ebp; pop ebp; ret: takes down the frame and returns.
            static const uint8_t leave[] = {0x8B, 0xE5, 0x5D, 0xC3};
            emitCode(leave, sizeof leave);
            return ACTION_NEXT_STATE;
        }
        default:
            return ACTION_NEXT_STATE;
        }
        report(text, start, end, message, true, MSG_ERROR);
        return ACTION_FAILED;
    }

    // 1. The text, for messages, and the mode.
    int length = end - start + 1;
    if (!statementText)
        statementText = new GrowBuffer(length + 100);
    statementText->Reserve(length + 1);
    char* expression = static_cast<char*>(statementText->GetData());
    if (!expression)
        return ACTION_FAILED;
    // A private copy, because rewriteConstantIf may blank the condition in text while later
    // messages still quote it.
    memcpy(expression, text + start, (size_t)length);
    expression[length] = 0;
    int mode = EXPRESSION_STATEMENT;
    if (action == 120) {
        if (strcmp(propertyName, "default") == 0)
            mode = EXPRESSION_DEFAULT;
        else if (strcmp(propertyName, "enabled") == 0 || strcmp(propertyName, "visible") == 0)
            mode = EXPRESSION_VISIBILITY;
    }

    // 2. The pipeline.
    if (!expressionBuffer)
        expressionBuffer = new GrowBuffer(1000);
    if (!messageText)
        messageText = new GrowBuffer(1000);
    // Empties the message first, so that a text from an earlier expression cannot show up in this
    // one's error.
    messageText->Reserve(1);
    static_cast<char*>(messageText->GetData())[0] = 0;
    ExpressionRequest request = {expression, expressionBuffer, messageText, start, end, 1, mode};
    int words = processExpression(request);
    // Negative results are error codes. Depending on the code, the detail comes from messageText,
    // from errorText or from ParserMessage; the default case derives the number as 50 - words, so
    // -5 is shown as error 055.
    if (words < 0) {
        const char* lexerText = BufferText(messageText);
        switch (words) {
        case -PARSE_NAME_NOT_FOUND:
            reportf(text, start, end, true, MSG_ERROR,
                    "Compiler error 063 in expression \"%s\" :\nVariable \"%s\" has not been defined.", expression,
                    lexerText);
            break;
        case PIPELINE_FOLDING:
            reportf(text, start, end, true, MSG_ERROR, "Compiler error 279 in expression \"%s\" :\n%s", expression,
                    errorText);
            break;
        case PIPELINE_ASSIGNMENT:
            reportf(text, start, end, true, MSG_ERROR, "Compiler error 078 in expression \"%s\":\n%s", expression,
                    lexerText);
            break;
        case -PARSE_NOT_RESOLVED:
            reportf(text, start, end, true, MSG_ERROR, "Compiler error 278 in expression \"%s\" :\n%s", expression,
                    lexerText);
            break;
        case PIPELINE_TYPE_ERROR:
        case -11:
            report(text, start, end, errorText, true, MSG_ERROR);
            break;
        default:
            reportf(text, start, end, true, MSG_ERROR, "Compiler error %03d in expression \"%s\":\n%s", 50 - words,
                    expression, ParserMessage(-words));
            break;
        }
        return ACTION_FAILED;
    }
    // This pointer is valid only until expressionBuffer grows; case 104 fetches it again for that
    // reason.
    int32_t* stream = static_cast<int32_t*>(expressionBuffer->GetData());
    // 3. Property values keep their stream.
    if (action == 120) {
        // Property values leave before shuffle and code generation: the stream itself is the
        // result, and its word count is the return value.
        if (streamObserver)
            streamObserver(streamObserverContext, action, start, end, stream, words);
        countReads(stream);
        return words;
    }

    // 4. Reordering, then the statement kinds.
    if (action == 192)
        evaluatedDimension = -1;
    // Errors from the reordering and code generation steps leave their description in errorText,
    // which is quoted here.
    auto codeError = [&]() {
        reportf(text, start, end, true, MSG_ERROR, "Compiler error 071 in expression \"%s\":\n%s", expression,
                errorText);
        return ACTION_FAILED;
    };
    // A nonzero result means the reordering failed.
    if (shuffle(stream))
        return codeError();
    // Observers see the stream as it is compiled.
    if (streamObserver)
        streamObserver(streamObserverContext, action, start, end, stream, words);
    auto notCondition = [&]() {
        reportf(text, start, end, true, MSG_ERROR,
                "Compiler error 067 in expression \"%s\":\nExpression does not return a boolean type...", expression);
        return ACTION_FAILED;
    };
    // Second opcode bytes for the conditional jump that follows a condition: codes[1] leaves when
    // the condition is false, codes[0] jumps when it is true.
    uint8_t codes[2] = {0, 0};
    bool storesNothing = false;
    // Code generation: 0 done (no code and condition bytes 0 in a pass that
    // generates none, see compileExpression); 1 is an error.
    auto generate = [&](int codeMode) { return compileExpression(stream, codeMode, codes, &storesNothing); };
    // 0F and the condition byte form a near jump. The caller must emit the 32-bit displacement
    // right after it, because that is where the position saved on the jump stack points.
    auto conditionalJump = [&](uint8_t code) {
        const uint8_t jump[2] = {0x0F, code};
        emitCode(jump, 2);
    };
    static const uint8_t placeholder[4] = {0, 0, 0, 0};

    switch (action) {
    case 40:
    case 53:
    case 152: {
        countReads(stream);
        // Kept so that the code of a statement without effect can be dropped again.
        int before = codePosition;
        // A return statement leaves its value on the x87 stack.
        if (generate(action == 152 ? CODE_VALUE : CODE_STATEMENT) == 1)
            return codeError();
        if (action == 152) {
            // The caller takes a value of the function's result type.
            if (!convertReturnValue())
                return codeError();
            static const uint8_t leave[] = {0x8B, 0xE5, 0x5D, 0xC3};
            emitCode(leave, sizeof leave);
        } else if (storesNothing) {
            // Moving the position back lets the next statement overwrite the useless code. This is
            // a warning only, and compiling goes on.
            codePosition = before;
            reportf(text, start, end, false, MSG_WARNING,
                    "Compiler warning 064 in expression \"%s\":\nStatement has no purpose, assignment expected. "
                    "Expression will be ignored...",
                    expression);
        }
        return ACTION_NEXT_STATE;
    }
    case 43: {
        if (!isConditionType(stream))
            return notCondition();
        // The invariance test runs last because it also updates the runtimeRead facts of the
        // symbols it meets.
        if (optimizing && passList[passIndex] != 0 && isInvariantExpression(stream)) {
            // A condition fixed for the compile: the dead branches leave
            // the text and the chain is parsed again.
            int open, close;
            // The search starts behind the condition, so the pair found is the block that belongs
            // to this if.
            findBracePair(text, end + 1, &open, &close);
            if (open < 0 || close < 0) {
                reportf(text, start, end, true, MSG_ERROR,
                        "Compiler error 371 after condition \"%s\":\nDid not find statement block after that "
                        "condition.",
                        expression);
                return ACTION_FAILED;
            }
            int value = runConstantCondition(stream);
            // A condition that could not be run is compiled as an ordinary one below.
            if (value != CONDITION_NOT_RUN) {
                // For an else if, the history also supplies where the else starts, because that
                // word may have to go together with the if. -1 tells rewriteConstantIf that there
                // is no else before it.
                bool followsElse = actionHistory[2] == ACTION_ELSE_IF;
                if (!rewriteConstantIf(text, positionHistory[2], followsElse ? positionHistory[3] : -1, open, close,
                                       value != 0)) {
                    reportf(text, start, end, true, MSG_ERROR,
                            "Compiler error 371 after condition \"%s\":\nDid not find statement block after that "
                            "condition.",
                            expression);
                    return ACTION_FAILED;
                }
                // The parser goes back to the start of the chain and reads the changed text.
                // restartIfChain has already set the state, hence ACTION_KEEP_STATE instead of a
                // step to the next one.
                restartIfChain();
                return ACTION_KEEP_STATE;
            }
        }
        countReads(stream);
        if (generate(CODE_CONDITION) == 1)
            return codeError();
        conditionalJump(codes[1]);
        // The position pushed is that of the displacement, not of the jump opcode. The four zero
        // bytes hold its place until the end of the block is known.
        jumpStack->push2(codePosition, MARK_IF_CONDITION);
        emitCode(placeholder, 4);
        return ACTION_NEXT_STATE;
    }
    case 56:
        if (!isConditionType(stream))
            return notCondition();
        countReads(stream);
        // Pushed before the condition's code, as the loop has to come back here to test again. The
        // exit entry further down marks the displacement to fill in.
        jumpStack->push2(codePosition, MARK_FOR_CONDITION);
        if (generate(CODE_CONDITION) == 1)
            return codeError();
        conditionalJump(codes[1]);
        jumpStack->push2(codePosition, MARK_FOR_EXIT);
        emitCode(placeholder, 4);
        return ACTION_NEXT_STATE;
    case 58:
    case 59:
        // Compiled at the end of the loop body.
        countReads(stream);
        // These entries are text offsets, unlike the code positions of the other marks, because
        // the expression has no code yet.
        jumpStack->push4(start, MARK_FOR_ITERATION_START, end, MARK_FOR_ITERATION_END);
        return ACTION_NEXT_STATE;
    case 73: {
        if (!isConditionType(stream))
            return notCondition();
        countReads(stream);
        if (generate(CODE_CONDITION) == 1)
            return codeError();
        // The test stands at the end of the loop, so the jump goes back to the body when the
        // condition is true.
        conditionalJump(codes[0]);
        // An entry has its mark on top and its value just below, so the value of the mark found at
        // depth body is at body + 1.
        int body = findJumpMarker(MARK_DO_BODY);
        // Without a body mark the target is the instruction after the jump, which makes the
        // displacement 0.
        int loopStart = body >= 0 ? jumpStack->peek(body + 1) : codePosition + 4;
        // Full 32-bit displacements: a loop of any length jumps right.
        int32_t back = loopStart - (codePosition + 4);
        emitCode(reinterpret_cast<const uint8_t*>(&back), 4);
        if (body >= 0) {
            // Walks the pairs above the body mark and points each break of this loop at the code
            // after it. A break displacement at 150 with the loop ending at 244 becomes 244 - 154
            // = 90.
            for (int d = 0; d < body; d += 2) {
                if (jumpStack->peek(d) == MARK_BREAK_DO) {
                    int at = jumpStack->peek(d + 1);
                    writeCodeWord(at, codePosition - (at + 4));
                }
            }
            // Removes the body's mark and value together with everything pushed above them.
            jumpStack->drop(body + 2);
        }
        return ACTION_NEXT_STATE;
    }
    case 86:
        if (!isConditionType(stream))
            return notCondition();
        countReads(stream);
        // Every iteration starts again at the first condition of the loop;
        // the later conditions only add their exits.
        if (actionHistory[1] == ACTION_WHILE_OPEN)
            jumpStack->push2(codePosition, MARK_WHILE_CONDITION);
        if (generate(CODE_CONDITION) == 1)
            return codeError();
        conditionalJump(codes[1]);
        // Each condition of the loop adds its own exit entry, so several displacements can wait
        // for the same loop end.
        jumpStack->push2(codePosition, MARK_WHILE_EXIT);
        emitCode(placeholder, 4);
        return ACTION_NEXT_STATE;
    case 104:
        if (!isConditionType(stream)) {
            appendNotEqualZero(expressionBuffer);
            // Appending may have moved the buffer's data, so the old pointer must not be used any
            // more.
            stream = static_cast<int32_t*>(expressionBuffer->GetData());
            reportf(text, start, end, false, MSG_WARNING,
                    "Compiler warning 67 in expression \"%s\":\nExpression does not return a boolean type. Changed "
                    "to \"%s!=0\"...",
                    expression, expression);
        }
        countReads(stream);
        if (generate(CODE_CONDITION) == 1)
            return codeError();
        // For an attractor the jump is taken on the opposite outcome of the condition.
        conditionalJump(subKind == SK_ATTRACTOR ? codes[0] : codes[1]);
        emitCode(placeholder, 4);
        return ACTION_NEXT_STATE;
    case 192: {
        // Checked first because the size is computed during the compile, when values known only at
        // run time do not exist.
        if (!isInvariantExpression(stream)) {
            reportf(text, start, end, true, MSG_ERROR,
                    "Compiler error 073 in expression \"%s\":\nArray dimension must be constant.", expression);
            return ACTION_FAILED;
        }
        // The size is computed now by running the expression's code; the
        // rule action (declareArrayDimension) counts the dimension.
        double value;
        if (!evaluateDimension(stream, &value)) {
            reportf(text, start, end, true, MSG_ERROR, "Compiler error 071 in expression \"%s\":\n%s", expression,
                    errorText);
            return ACTION_FAILED;
        }
        // Limits the size to the int range and cuts off fractions: -3 gives 0, 7.9 gives 7 and 3e9
        // gives 2147483647.
        evaluatedDimension = value <= 0 ? 0 : value >= 2147483647.0 ? 2147483647 : (int32_t)value;
        return ACTION_NEXT_STATE;
    }
    default:
        return ACTION_NEXT_STATE;
    }
}

// ---------------------------------------------------------------------------
// Conditions, counts, invariance

bool FormulaCompiler::isConditionType(const int32_t* stream) const
{
    // Operands precede their operation in the stream, so the last element is the one that yields
    // the result. Stepping by ElementWords keeps operand words from being taken for elements.
    int last = -1;
    for (int i = 0; stream[i] != OPC_END; i += ElementWords(stream[i]))
        last = i;
    if (last < 0)
        return false;
    int32_t e = stream[last];
    auto conditionType = [](int type) { return type == DT_REAL || type == DT_INT || type == DT_BOOL; };
    if (e == OPC_VARIABLE || e == OPC_ARRAY_READ) {
        const FormulaSymbol* s = findVariable(stream[last + 1]);
        if (!s)
            return false;
        // For arrays the element type is held in precision, since dataType only says that the
        // symbol is an array.
        int type = s->dataType == DT_ARRAY || s->dataType == DT_PREDEFINED_ARRAY ? s->precision : s->dataType;
        return conditionType(type);
    }
    if (IsUserFunctionCall(e)) {
        const FormulaFunction* f = functionByIndex(e - OPC_USER_FUNCTION);
        return f && conditionType(f->resultType);
    }
    // Other results are judged by the operation alone, so an expression ending in an addition is
    // no condition even when its value is real. The range test relies on the codes from OP_AND to
    // OP_NOT being contiguous.
    return (e >= OP_AND && e <= OP_NOT) || e == OP_IS_NAN || e == OP_IS_FINITE;
}

// Adds to the write, read and call counts of the symbols and functions in the stream. An
// expression with exactly one target also records which variables that target is computed from.
void FormulaCompiler::countReads(const int32_t* stream)
{
    enum { MAX_TARGETS = 20, MAX_READS = 10 };
    FormulaSymbol* targets[MAX_TARGETS];
    FormulaSymbol* reads[MAX_READS];
    int targetCount = 0, readCount = 0, targetsSeen = 0;
    for (int i = 0; stream[i] != OPC_END; i += ElementWords(stream[i])) {
        int32_t e = stream[i];
        if (e == OPC_STORE || e == OPC_ARRAY_STORE) {
            FormulaSymbol* s = findVariable(stream[i + 1]);
            if (!s)
                continue;
            // Every resolved target is counted in targetsSeen, even when the local table is full,
            // so the tests for a single target stay right.
            s->writeCount++;
            targetsSeen++;
            if (targetCount < MAX_TARGETS)
                targets[targetCount++] = s;
        } else if (e == OPC_VARIABLE || e == OPC_ARRAY_READ) {
            FormulaSymbol* s = findVariable(stream[i + 1]);
            if (!s)
                continue;
            // x = x + 1 does not count its own read.
            if (targetsSeen == 1 && targets[0] == s)
                continue;
            s->readCount++;
            if (s->symbolClass == SYM_VARIABLE && readCount < MAX_READS)
                reads[readCount++] = s;
        } else if (IsUserFunctionCall(e)) {
            if (FormulaFunction* f = functionByIndex(e - OPC_USER_FUNCTION))
                f->callCount++;
        }
    }
    // With no target or several, no dependency is recorded. Past this point targets[0] is set.
    if (targetsSeen != 1)
        return;
    FormulaSymbol* target = targets[0];
    // Repeated reads are kept, so x = y * y enters y twice. Reads beyond SYMBOL_MAX_READS are
    // dropped from the list but remain in readCount.
    for (int k = 0; k < readCount && target->readsCount < SYMBOL_MAX_READS; k++)
        target->reads[target->readsCount++] = reads[k];
}

// Decides whether the expression can be evaluated during the compile. The test also changes state:
// it sets runtimeRead on the symbols it examines, and a later call may depend on that.
bool FormulaCompiler::isInvariantExpression(const int32_t* stream)
{
    for (int i = 0; stream[i] != OPC_END; i += ElementWords(stream[i])) {
        int32_t e = stream[i];
        if (IsUserFunctionCall(e) || e == OPC_ARRAY_READ || e == OPC_ARRAY_STORE || e == OPC_STORE ||
            e == OPC_INDEX_MARK)
            return false;
        // These elements rule out a fixed value whatever their operands are.
        switch (e) {
        case 41:                  // srand
        case OP_OLDZ:
        case OP_ARRAY:
        case 114:                 // random
        case 138:                 // ubound
        case 152:                 // trafoHistory
        case OP_RANDOM_REAL:
            return false;
        default:
            break;
        }
        if (e != OPC_VARIABLE)
            continue;
        FormulaSymbol* s = findVariable(stream[i + 1]);
        if (!s)
            return false;
        if (s->variability == 0 && !isRunTimeValue(s))
            continue;
        // A parameter is refused only when it is known not to be constant and also known to be
        // assigned; an undecided fact is enough to accept it.
        if (s->symbolClass == SYM_PARAMETER && (s->constant != FACT_NO || s->assigned != FACT_YES)) {
            s->runtimeRead = FACT_NO;
            continue;
        }
        // Other symbols face a stricter test: runtimeRead must already be FACT_NO, so one whose
        // use is still undecided is refused and marked FACT_YES below.
        if (s->constant != FACT_NO && s->assigned != FACT_YES && s->runtimeRead == FACT_NO && !isRunTimeValue(s))
            continue;
        s->runtimeRead = FACT_YES;
        return false;
    }
    // Reached only when the whole expression passed, so variables accepted without a mark in the
    // loop get theirs here.
    markRuntimeReads(stream);
    return true;
}

void FormulaCompiler::markRuntimeReads(const int32_t* stream)
{
    for (int i = 0; stream[i] != OPC_END; i += ElementWords(stream[i])) {
        if (stream[i] != OPC_VARIABLE)
            continue;
        FormulaSymbol* s = findVariable(stream[i + 1]);
        // An established FACT_YES is left as it is, because one read at run time is enough to need
        // the variable there.
        if (s && s->runtimeRead != FACT_YES)
            s->runtimeRead = FACT_NO;
    }
}

// ---------------------------------------------------------------------------
// Constant if conditions

bool FormulaCompiler::rewriteConstantIf(char* text, int ifStart, int elseStart, int open, int close, bool value)
{
    // All edits overwrite characters with blanks in place, so the text keeps its length and saved
    // offsets stay valid. The result is false when an else has no complete block; parts blanked
    // before that stay blank.
    int p;
    if (value) {
        // The block's statements become unconditional (after an else they
        // stay that else's block); every else part that follows goes.
        Blank(text, ifStart, open - 1);
        // "if (c) {a} else {b}" becomes "a", while in "else if (c) {a}" the braces stay and the
        // result is "else {a}".
        if (elseStart < 0) {
            Blank(text, open, open);
            Blank(text, close, close);
        }
        p = SkipSpace(text, close + 1);
        // The brace search starts at the else, so an "else if (d) {b}" goes as a whole, its
        // condition included.
        while (ElseAt(text, p)) {
            int o, c;
            findBracePair(text, p, &o, &c);
            if (o < 0 || c < 0)
                return false;
            Blank(text, p, c);
            p = SkipSpace(text, c + 1);
        }
        return true;
    }
    if (elseStart >= 0) {
        // Removes from the else to the end of the block. A further else then follows the previous
        // branch directly and belongs to it.
        Blank(text, elseStart, close);
        return true;
    }
    Blank(text, ifStart, close);
    p = SkipSpace(text, close + 1);
    if (!ElseAt(text, p))
        return true;
    int q = SkipSpace(text, p + 4);
    // The character after "if" is checked so that a name such as "iffy" is not taken for the
    // keyword.
    if (strncmp(text + q, "if", 2) == 0 && !(isalnum((unsigned char)text[q + 2]) || text[q + 2] == '_')) {
        // else if: the following if stands alone.
        Blank(text, p, p + 3);
        return true;
    }
    int o, c;
    findBracePair(text, q, &o, &c);
    if (o < 0 || c < 0)
        return false;
    // A plain else now always applies: the word and its braces go, and "else {b}" leaves "b".
    Blank(text, p, p + 3);
    Blank(text, o, o);
    Blank(text, c, c);
    return true;
}

void FormulaCompiler::restartIfChain()
{
    // The chain's mark has the saved state below it: code position at m + 2, block count at m + 3,
    // parser state at m + 4 and text position at m + 5. Without a mark nothing is changed.
    int m = findJumpMarker(MARK_IF_CHAIN);
    if (m < 0)
        return;
    // Going back to the saved code position discards what the chain has generated so far, since
    // its branches are compiled again from the changed text.
    codePosition = jumpStack->peek(m + 2);
    int blocks = jumpStack->peek(m + 3);
    parseState = jumpStack->peek(m + 4);
    textPosition = jumpStack->peek(m + 5);
    jumpStack->drop(m + 6);
    // Blocks opened since the start of the chain are closed again, or the second parse would count
    // them twice.
    while (blockStack->count() > blocks)
        blockStack->pop();
}

// ---------------------------------------------------------------------------
// Array dimensions given as expressions

bool FormulaCompiler::evaluateDimension(const int32_t* stream, double* value)
{
    *value = 0;
    // The value goes into a temporary quaternion below the data-block base:
    // the stream "temporary = dimension".
    FormulaSymbol* temporary = new FormulaSymbol();
    temporary->SetName("INFO:quaternion number");
    temporary->symbolClass = SYM_CONSTANT;
    temporary->dataType = DT_QUATERNION;
    temporary->precision = PREC_DOUBLE;
    temporary->currentType = DT_QUATERNION;
    temporary->nextType = DT_QUATERNION;
    temporary->variability = 1;
    // The slot is only borrowed: dataBottom gets this value back at the end.
    int savedBottom = dataBottom;
    // Four doubles of 8 bytes each.
    dataBottom -= 32;
    alignSlot(&dataBottom, 8);
    temporary->dataOffset = dataBottom;
    // The counter is cut to 30 bits so that it cannot run into the top two bits of the id.
    temporary->id = (int32_t)(SYMBOL_ID_COMPILER | (uint32_t)(symbols.nextIds[1]++ & 0x3FFFFFFF));
    registerVariable(temporary, true);

    int words = StreamWords(stream);
    // Four words more than the expression: store element and id in front, assignment and
    // terminator behind. For 3 words the assignment is at index 5 and the terminator at 6.
    int32_t* assignment = static_cast<int32_t*>(malloc((size_t)(words + 4) * sizeof(int32_t)));
    GrowBuffer* scratch = new GrowBuffer(500);
    bool ok = assignment != nullptr;
    if (ok) {
        assignment[0] = OPC_STORE;
        assignment[1] = temporary->id;
        memcpy(assignment + 2, stream, (size_t)words * sizeof(int32_t));
        assignment[words + 2] = OP_ASSIGN;
        assignment[words + 3] = OPC_END;
        // Compiled into a scratch buffer of its own, then framed and run.
        GrowBuffer* savedCode = functionCode;
        // Code generation writes through functionCode and codePosition, so both are redirected to
        // the scratch buffer and put back before the error is looked at. The function being
        // compiled is untouched either way.
        int savedPosition = codePosition;
        functionCode = scratch;
        codePosition = 0;
        uint8_t jumpBytes[2] = {0, 0};
        int error = 0;
        generateExpression(assignment, false, jumpBytes, &error, false, false, true);
        int length = codePosition;
        functionCode = savedCode;
        codePosition = savedPosition;
        ok = error == 0;
        if (ok) {
            // The extra 10 bytes leave room for the frame code and the RET. The data pointer is
            // fetched afterwards, because reserving may move it.
            scratch->Reserve(length + 10);
            uint8_t* code = static_cast<uint8_t*>(scratch->GetData());
            ok = code != nullptr && scratch->GetCapacity() >= length + 10;
            if (ok) {
                // Updates length to include the frame, so the RET lands directly behind it.
                wrapEnterLeave(code, &length);
                code[length++] = 0xC3;   // RET
                double out[4] = {0, 0, 0, 0};
                runSnippet(code, length, assignment, out, temporary);
                *value = out[0];
            }
        }
    } else {
        // The caller quotes errorText in its message, so this failure has to fill it too.
        snprintf(errorText, sizeof errorText, "Out of memory");
    }
    free(assignment);
    delete scratch;
    // The symbol must leave the table before it is deleted, or the table would keep a pointer to
    // freed memory.
    symbols.Remove(temporary);
    delete temporary;
    dataBottom = savedBottom;
    return ok;
}
