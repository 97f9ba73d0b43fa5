// multipart/form-data reader for letters with files. Browsers write file
// names as raw UTF-8 inside quotes, with '"' escaped as %22.
import { HttpError } from './http.mjs';

const broken = () => new HttpError(400, 'Неверное тело multipart/form-data');

function boundaryOf(contentType) {
  const m = /^multipart\/form-data\s*;(.*)$/i.exec(contentType ?? '');
  if (!m) return null;
  const b = /(?:^|;)\s*boundary=(?:"([^"]+)"|([^;\s]+))/i.exec(m[1]);
  const boundary = b ? (b[1] ?? b[2]) : null;
  return boundary && boundary.length <= 70 ? boundary : null;
}

function dispositionParams(value) {
  const params = {};
  const re = /;\s*([a-z*]+)=(?:"((?:[^"\\]|\\.)*)"|([^;]*))/gi;
  let m;
  while ((m = re.exec(value))) {
    const key = m[1].toLowerCase();
    let v = m[2] !== undefined ? m[2].replace(/\\(.)/g, '$1') : m[3].trim();
    if (key.endsWith('*')) {
      const ext = /^utf-8''(.*)$/i.exec(v);
      if (!ext) continue;
      try {
        v = decodeURIComponent(ext[1]);
      } catch {
        continue;
      }
      params[key.slice(0, -1)] = v;
      continue;
    }
    if (!(key in params)) params[key] = v.replace(/%22/g, '"');
  }
  return params;
}

function parseHeaders(raw) {
  const headers = {};
  for (const line of raw.toString('utf8').split('\r\n')) {
    const colon = line.indexOf(':');
    if (colon <= 0) throw broken();
    headers[line.slice(0, colon).trim().toLowerCase()] = line.slice(colon + 1).trim();
  }
  return headers;
}

// Returns {fields: {name: text}, files: [{field, filename, contentType, bytes}]}.
export function parseMultipart(body, contentType) {
  const boundary = boundaryOf(contentType);
  if (!boundary) throw new HttpError(415, 'Ожидалось тело multipart/form-data');
  const delimiter = Buffer.from(`--${boundary}`);
  const next = Buffer.from(`\r\n--${boundary}`);
  const fields = {};
  const files = [];
  let pos = body.indexOf(delimiter);
  if (pos < 0) throw broken();
  pos += delimiter.length;
  for (;;) {
    if (body[pos] === 0x2d && body[pos + 1] === 0x2d) return { fields, files };
    if (body[pos] !== 0x0d || body[pos + 1] !== 0x0a) throw broken();
    pos += 2;
    const headerEnd = body.indexOf('\r\n\r\n', pos);
    if (headerEnd < 0) throw broken();
    const headers = parseHeaders(body.subarray(pos, headerEnd));
    const contentStart = headerEnd + 4;
    const contentEnd = body.indexOf(next, contentStart);
    if (contentEnd < 0) throw broken();
    const disposition = headers['content-disposition'] ?? '';
    if (!/^form-data\b/i.test(disposition)) throw broken();
    const params = dispositionParams(disposition);
    if (!params.name) throw broken();
    const content = body.subarray(contentStart, contentEnd);
    if (params.filename !== undefined) {
      files.push({
        field: params.name,
        filename: params.filename,
        contentType: headers['content-type'] || 'application/octet-stream',
        bytes: Buffer.from(content),
      });
    } else {
      fields[params.name] = content.toString('utf8');
    }
    pos = contentEnd + next.length;
  }
}
