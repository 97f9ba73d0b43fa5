// The sample assistant server: one HTTP server, one in-memory state, and a
// dispatcher that applies CORS, the Bearer key and the error conventions.
import { createServer } from 'node:http';
import { bearer, keyMatches } from './lib/auth.mjs';
import { corsHeaders, preflightHeaders, ALLOWED_METHODS } from './lib/cors.mjs';
import { streamEvents } from './lib/events.mjs';
import { HttpError, readBody, readJson } from './lib/http.mjs';
import { parseMultipart } from './lib/multipart.mjs';
import { Router } from './lib/router.mjs';
import { createState } from './state.mjs';
import * as attachments from './routes/attachments.mjs';
import * as calendar from './routes/calendar.mjs';
import * as chat from './routes/chat.mjs';
import * as cases from './routes/cases.mjs';
import * as context from './routes/context.mjs';
import * as contextTesting from './routes/context-testing.mjs';
import * as core from './routes/core.mjs';
import * as corpus from './routes/corpus.mjs';
import * as dashboard from './routes/dashboard.mjs';
import * as emails from './routes/emails.mjs';
import * as faults from './routes/faults.mjs';
import * as jobs from './routes/jobs.mjs';
import * as mailAssist from './routes/mail-assist.mjs';
import * as mailSend from './routes/mail-send.mjs';
import * as notifications from './routes/notifications.mjs';
import * as reminders from './routes/reminders.mjs';
import * as search from './routes/search.mjs';
import * as settings from './routes/settings.mjs';
import * as tasks from './routes/tasks.mjs';
import * as training from './routes/training.mjs';
import * as testing from './routes/testing.mjs';
import * as updates from './routes/updates.mjs';
import * as voice from './routes/voice.mjs';

export const DEFAULT_KEY = 'morvessa-demo-key';

// Letters with files: 20 MB of attachments plus the text fields.
const FORM_LIMIT = 24 * 1024 * 1024;

function send(req, res, status, headers, body) {
  res.writeHead(status, { 'Cache-Control': 'no-store', ...headers });
  res.end(req.method === 'HEAD' || status === 204 ? undefined : body);
}

function sendJson(req, res, status, headers, value) {
  const body = Buffer.from(JSON.stringify(value), 'utf8');
  send(
    req,
    res,
    status,
    {
      ...headers,
      'Content-Type': 'application/json; charset=utf-8',
      'Content-Length': body.length,
    },
    body,
  );
}

export function createApp({ key = DEFAULT_KEY, clock = Date.now } = {}) {
  const state = createState(clock);
  const router = new Router();
  for (const area of [
    core,
    dashboard,
    emails,
    mailAssist,
    mailSend,
    attachments,
    // Before the jobs: they answer the start of their own job types.
    corpus,
    training,
    jobs,
    cases,
    reminders,
    tasks,
    calendar,
    settings,
    chat,
    search,
    context,
    notifications,
    updates,
    voice,
    testing,
    contextTesting,
    faults,
  ]) {
    area.register(router, { key, state, clock });
  }

  async function handle(req, res) {
    const cors = corsHeaders(req.headers.origin);
    let url;
    try {
      url = new URL(req.url, 'http://localhost');
    } catch {
      return sendJson(req, res, 400, cors, { detail: 'Неверный адрес запроса' });
    }
    if (req.method === 'OPTIONS') {
      if (!req.headers.origin) return send(req, res, 204, { Allow: ALLOWED_METHODS });
      const headers = preflightHeaders(req);
      return headers
        ? send(req, res, 204, headers)
        : sendJson(req, res, 403, cors, { detail: 'Запрос с этого адреса не разрешён' });
    }
    const match = router.match(req.method, url.pathname);
    if (!match) return sendJson(req, res, 404, cors, { detail: 'Не найдено' });
    if (match.allowed)
      return sendJson(
        req,
        res,
        405,
        { ...cors, Allow: match.allowed.join(', ') },
        { detail: 'Метод не поддерживается' },
      );
    if (!match.route.options.open) {
      const given = bearer(req);
      if (!keyMatches(key, given)) {
        const detail = given ? 'Неверный ключ доступа' : 'Нужен ключ доступа';
        return sendJson(req, res, 401, { ...cors, 'WWW-Authenticate': 'Bearer' }, { detail });
      }
    }
    const ctx = {
      req,
      url,
      query: url.searchParams,
      params: match.params,
      state,
      now: clock(),
      json: (limit) => readJson(req, limit),
      form: async () =>
        parseMultipart(await readBody(req, FORM_LIMIT), req.headers['content-type']),
    };
    try {
      const result =
        (await faults.applyFault(state, req.method, url.pathname)) ??
        (await match.route.handler(ctx));
      if (result.stream) return streamEvents(res, { ...cors, ...result.headers }, result.stream);
      if (result.bytes) {
        return send(
          req,
          res,
          result.status,
          {
            ...cors,
            ...result.headers,
            'Content-Type': result.contentType,
            'Content-Length': result.bytes.length,
          },
          result.bytes,
        );
      }
      if (result.json === undefined) return send(req, res, result.status, cors);
      return sendJson(req, res, result.status, cors, result.json);
    } catch (error) {
      if (error instanceof HttpError)
        return sendJson(req, res, error.status, cors, { detail: error.detail });
      process.stderr.write(`${req.method} ${url.pathname}: ${error.stack ?? error}\n`);
      return sendJson(req, res, 500, cors, { detail: 'Внутренняя ошибка сервера' });
    }
  }

  const server = createServer((req, res) => {
    handle(req, res).catch(() => res.destroy());
  });
  return { server, state };
}

// Starts listening; resolves with the address and a way to stop.
export function startServer({ port = 8000, host = '127.0.0.1', key = DEFAULT_KEY, clock } = {}) {
  const { server, state } = createApp({ key, clock });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      const { port: actual } = server.address();
      const shownHost = host.includes(':') ? `[${host}]` : host;
      resolve({
        url: `http://${shownHost}:${actual}`,
        port: actual,
        key,
        state,
        close: () =>
          new Promise((done) => {
            server.closeAllConnections();
            server.close(() => done());
          }),
      });
    });
  });
}
