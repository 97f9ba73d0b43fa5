// Failures on demand for tests: the next calls of one method and path answer
// with the given status and detail instead of reaching their route.
import { HttpError } from './http.mjs';
import { integer, text } from './validate.mjs';

export function addFault(faults, body) {
  const method = text(body, 'method', { required: true, max: 10 }).toUpperCase();
  const path = text(body, 'path', { required: true, max: 1000 });
  if (!path.startsWith('/api/') || path.startsWith('/api/_test/'))
    throw new HttpError(422, 'Поле «path» должно быть путём API вне /api/_test');
  const fault = {
    method,
    path,
    status: integer(body, 'status', { min: 400, max: 599, fallback: 500 }),
    detail: text(body, 'detail', { max: 1000 }) ?? 'Сбой по требованию теста',
    times: integer(body, 'times', { min: 1, max: 1000, fallback: 1 }),
  };
  faults.push(fault);
  return fault;
}

// The fault for this call, if one is armed; each use counts down its times.
export function takeFault(faults, method, path) {
  const index = faults.findIndex((f) => f.method === method && f.path === path);
  if (index < 0) return null;
  const fault = faults[index];
  fault.times -= 1;
  if (fault.times === 0) faults.splice(index, 1);
  return fault;
}
