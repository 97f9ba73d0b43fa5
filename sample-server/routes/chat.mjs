// Chat sessions and streamed answers, plus the test-only controls that make
// the next answers misbehave on purpose.
import { composeAnswer } from '../chat/answer.mjs';
import { HttpError, json, noContent } from '../lib/http.mjs';
import { choiceParam } from '../lib/query.mjs';
import { choice, integer, text } from '../lib/validate.mjs';
import { MODES } from '../store/chat.mjs';
import { modelList } from '../store/models.mjs';

const MAX_FILES = 5;
const MAX_FILE_BYTES = 10 * 1024 * 1024;
const MAX_CONTENT = 20_000;
// The answer's text arrives over about this long, word group by word group.
const ANSWER_MS = 1500;
const STATUS_MS = 350;
const WORDS_PER_DELTA = 3;

// "Раз два три четыре" → ["Раз два три ", "четыре"]: whitespace stays with its words so the
// deltas join back into the exact text.
export function deltas(textValue, size = WORDS_PER_DELTA) {
  const pieces = textValue.match(/\S+\s*|\s+/g) ?? [];
  const out = [];
  for (let i = 0; i < pieces.length; i += size) out.push(pieces.slice(i, i + size).join(''));
  return out;
}

function attachmentOf(file) {
  return {
    name: file.filename,
    content_type: file.contentType,
    size: file.bytes.length,
    kind: file.contentType.startsWith('image/') ? 'image' : 'text',
  };
}

async function readMessage(ctx) {
  if (/^multipart\/form-data/i.test(ctx.req.headers['content-type'] ?? '')) {
    const { fields, files } = await ctx.form();
    const uploads = files.filter((f) => f.field === 'files');
    if (uploads.length > MAX_FILES)
      throw new HttpError(422, `К сообщению можно приложить не больше ${MAX_FILES} файлов`);
    const big = uploads.find((f) => f.bytes.length > MAX_FILE_BYTES);
    if (big) throw new HttpError(413, `Файл «${big.filename}» больше 10 МБ`);
    return {
      content: text(fields, 'content', { max: MAX_CONTENT }) ?? '',
      files: uploads,
    };
  }
  const body = await ctx.json();
  return {
    content: text(body, 'content', { required: true, max: MAX_CONTENT }),
    files: [],
  };
}

// Plays a script the tests gave: events as objects or raw text, then perhaps a cut or a hang.
async function playScript(out, script) {
  for (const event of script.events) {
    if (out.closed) return;
    if (typeof event === 'string') out.raw(event);
    else out.send(event);
    await out.wait(script.interval_ms);
  }
  if (script.cut) out.cut();
  else if (script.hang) await out.wait(10 * 60 * 1000);
}

async function playAnswer(out, state, session, answer) {
  for (const status of answer.statuses) {
    out.send({ status });
    await out.wait(STATUS_MS);
  }
  if (answer.artifact) out.send({ artifact: answer.artifact });
  const parts = deltas(answer.text);
  const pause = Math.max(8, Math.round(ANSWER_MS / Math.max(parts.length, 1)));
  let sent = '';
  for (const delta of parts) {
    if (out.closed) break;
    out.send({ delta });
    sent += delta;
    await out.wait(pause);
  }
  if (!out.closed && answer.sources.length) out.send({ sources: answer.sources });
  // A page that left midway keeps what it was shown; the stored answer says the same.
  state.chat.add(session, {
    role: 'assistant',
    content: sent,
    sources: out.closed ? [] : answer.sources,
    artifact: answer.artifact,
  });
}

export function register(router, { state }) {
  router.get('/api/models', () => {
    return json(modelList());
  });

  router.get('/api/chat/sessions', (ctx) => {
    return json(state.chat.list(choiceParam(ctx.query, 'mode', MODES)));
  });

  router.post('/api/chat/sessions', async (ctx) => {
    const body = await ctx.json();
    const mode = choice(body, 'mode', MODES, 'chat');
    return json(state.chat.view(state.chat.create({ mode })), 201);
  });

  router.get('/api/chat/sessions/:id', (ctx) => {
    return json(state.chat.view(state.chat.get(ctx.params.id), true));
  });

  router.patch('/api/chat/sessions/:id', async (ctx) => {
    const session = state.chat.get(ctx.params.id);
    const body = await ctx.json();
    const model = text(body, 'model', { required: true, max: 200 }).trim();
    // Cloud models of a configured provider need not be listed to be used.
    if (!modelList().some((m) => m.name === model) && !model.includes('::'))
      throw new HttpError(422, `Модель «${model}» не найдена`);
    session.model = model;
    return json(state.chat.view(session));
  });

  router.delete('/api/chat/sessions/:id', (ctx) => {
    state.chat.remove(ctx.params.id);
    return noContent();
  });

  router.post('/api/chat/sessions/:id/messages', async (ctx) => {
    const session = state.chat.get(ctx.params.id);
    const { content, files } = await readMessage(ctx);
    if (!content.trim() && files.length === 0) throw new HttpError(422, 'Пустое сообщение');
    const record = {
      session_id: session.id,
      content,
      // How the answer ended, once it did: "done", "cut" by a test script, or "left" when the
      // client went away.
      outcome: null,
      files: files.map((f) => ({
        filename: f.filename,
        content_type: f.contentType,
        size: f.bytes.length,
      })),
    };
    state.chat.received.push(record);
    const script = state.chat.scripts.shift();
    if (script?.status)
      throw new HttpError(script.status, script.detail ?? 'Внутренняя ошибка сервера');
    state.chat.add(session, {
      role: 'user',
      content,
      attachments: files.map(attachmentOf),
    });
    if (script) return { status: 200, stream: (out) => playScript(out, script) };
    const answer = composeAnswer(state, session, content, files, ctx.now);
    return {
      status: 200,
      stream: (out) => playAnswer(out, state, session, answer),
    };
  });

  // Test-only controls.
  router.get('/api/_test/chat', () =>
    json({ received: state.chat.received, marks: state.chat.marks }),
  );

  // The next answer plays these events instead of a real answer: objects are sent as events,
  // texts are written as they stand; then the connection is cut, hangs, or ends.
  router.post('/api/_test/chat/script', async (ctx) => {
    const body = await ctx.json(32 * 1024 * 1024);
    const events = Array.isArray(body.events) ? body.events : [];
    state.chat.scripts.push({
      events,
      interval_ms: integer(body, 'interval_ms', {
        min: 0,
        max: 10_000,
        fallback: 20,
      }),
      cut: body.cut === true,
      hang: body.hang === true,
      status: integer(body, 'status', { min: 400, max: 599, fallback: 0 }),
      detail: text(body, 'detail', { max: 1000 }),
    });
    return json({ ok: true, queued: state.chat.scripts.length });
  });

  // A session with a ready conversation, for measuring long threads.
  router.post('/api/_test/chat/sessions', async (ctx) => {
    const body = await ctx.json(32 * 1024 * 1024);
    const session = state.chat.create({
      mode: choice(body, 'mode', MODES, 'chat'),
      title: text(body, 'title', { max: 200 }) ?? 'Беседа',
    });
    for (const m of Array.isArray(body.messages) ? body.messages : []) {
      state.chat.add(session, {
        role: choice(m, 'role', ['user', 'assistant']),
        content: text(m, 'content', { required: true, max: 1_000_000 }),
      });
    }
    return json(state.chat.view(session, true), 201);
  });
}
