-- Makes the caller's timetable exactly the given classes in one transaction.
-- It runs with the caller's rights, so the row rules and the realtime
-- triggers see each delete, insert and update as if the app had sent it; an
-- item whose id is another user's class fails the whole call. Overrides of
-- removed classes stay: the app removes them itself and a class may return.
create function public.replace_schedule(items jsonb) returns void
language plpgsql set search_path = '' as $$
declare
  caller uuid := auth.uid();
begin
  if caller is null then
    raise exception 'Not signed in' using errcode = '42501';
  end if;
  if items is null or jsonb_typeof(items) <> 'array' then
    raise exception 'items must be an array of classes' using errcode = '22023';
  end if;

  delete from public.classes c
   where c.user_id = caller
     and c.id not in (select (e ->> 'id')::uuid from jsonb_array_elements(items) e where e ? 'id');

  insert into public.classes as c (id, user_id, subject, day, start_time, end_time, room, type, color,
                                   custom_hex, flagged, source, scan_id, notes, teacher, skip_by_default,
                                   reminder_leads)
  select r.id, caller, r.subject, r.day, r.start_time, r.end_time, coalesce(r.room, ''), coalesce(r.type, ''),
         coalesce(r.color, 'coral'), r.custom_hex, coalesce(r.flagged, false), coalesce(r.source, 'manual'),
         r.scan_id, coalesce(r.notes, ''), coalesce(r.teacher, ''), coalesce(r.skip_by_default, false),
         r.reminder_leads
    from jsonb_populate_recordset(null::public.classes, items) r
  on conflict (id) do update
     set subject = excluded.subject, day = excluded.day, start_time = excluded.start_time,
         end_time = excluded.end_time, room = excluded.room, type = excluded.type, color = excluded.color,
         custom_hex = excluded.custom_hex, flagged = excluded.flagged, source = excluded.source,
         scan_id = excluded.scan_id, notes = excluded.notes, teacher = excluded.teacher,
         skip_by_default = excluded.skip_by_default, reminder_leads = excluded.reminder_leads
   where (c.subject, c.day, c.start_time, c.end_time, c.room, c.type, c.color, c.custom_hex, c.flagged,
          c.source, c.scan_id, c.notes, c.teacher, c.skip_by_default, c.reminder_leads)
         is distinct from
         (excluded.subject, excluded.day, excluded.start_time, excluded.end_time, excluded.room, excluded.type,
          excluded.color, excluded.custom_hex, excluded.flagged, excluded.source, excluded.scan_id,
          excluded.notes, excluded.teacher, excluded.skip_by_default, excluded.reminder_leads);

  -- An unchanged row is skipped above before the row rules look at it, so
  -- another user's class sent as it stands has to be caught here: the
  -- caller cannot see it, and the whole call (its delete included) fails.
  if exists (select from jsonb_array_elements(items) e
              where not exists (select from public.classes c
                                 where c.id = (e ->> 'id')::uuid and c.user_id = caller)) then
    raise exception 'A class of the timetable belongs to another user' using errcode = '42501';
  end if;
end
$$;
revoke execute on function public.replace_schedule(jsonb) from public, anon;
grant execute on function public.replace_schedule(jsonb) to authenticated;
