-- A class id that belongs to another user is refused before anything is
-- written, with one answer whatever else the row says. Friends learn each
-- other's class ids, and an update that the row rules refuse only when a
-- value differs would tell them whether a guessed hidden subject is right.
create function public.check_class_owner() returns trigger
language plpgsql security definer set search_path = '' as $$
begin
  if exists (select from public.classes c where c.id = new.id and c.user_id <> new.user_id) then
    raise exception 'A class of the timetable belongs to another user' using errcode = '42501';
  end if;
  return new;
end
$$;
revoke execute on function public.check_class_owner() from public, anon, authenticated;

create trigger check_class_owner before insert on public.classes
  for each row execute function public.check_class_owner();

create or replace function public.replace_schedule(items jsonb) returns void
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
end
$$;
