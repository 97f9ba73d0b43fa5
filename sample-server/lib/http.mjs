// Response values and request-body readers shared by every route.

export class HttpError extends Error {
  constructor(status, detail) {
    super(typeof detail === 'string' ? detail : JSON.stringify(detail));
    this.status = status;
    this.detail = detail;
  }
}

export const json = (value, status = 200) => ({ status, json: value });
export const noContent = () => ({ status: 204 });
export const fail = (status, detail) => ({ status, json: { detail } });

// A file answer. The name is given twice in Content-Disposition: a plain
// ASCII fallback and the exact UTF-8 name, which browsers and curl prefer.
export function file(bytes, contentType, filename, disposition = 'attachment') {
  const headers = {};
  if (filename) {
    const ascii = filename.replace(/[^\x20-\x7e]|["\\]/g, '_');
    headers['Content-Disposition'] =
      `${disposition}; filename="${ascii}"; filename*=UTF-8''${encodeURIComponent(filename)}`;
  }
  return { status: 200, bytes, contentType, headers };
}

export async function readBody(req, limit) {
  const declared = Number(req.headers['content-length']);
  if (Number.isFinite(declared) && declared > limit) {
    throw new HttpError(413, 'Слишком большой запрос');
  }
  const chunks = [];
  let size = 0;
  for await (const chunk of req) {
    size += chunk.length;
    if (size > limit) throw new HttpError(413, 'Слишком большой запрос');
    chunks.push(chunk);
  }
  return Buffer.concat(chunks);
}

// JSON bodies are small; anything bigger than this is a client fault.
const JSON_LIMIT = 1024 * 1024;

// Parses the JSON body. An empty body reads as an empty object so that
// endpoints whose body is optional ("POST .../dismiss") accept none.
export async function readJson(req, limit = JSON_LIMIT) {
  const raw = await readBody(req, limit);
  if (raw.length === 0) return {};
  let value;
  try {
    value = JSON.parse(raw.toString('utf8'));
  } catch {
    throw new HttpError(400, 'Тело запроса не является JSON');
  }
  if (value === null || typeof value !== 'object' || Array.isArray(value)) {
    throw new HttpError(422, 'Ожидался JSON-объект');
  }
  return value;
}
